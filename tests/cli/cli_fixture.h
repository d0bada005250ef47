// A data folder in a temporary folder, and quorvel-cli run on it as a function: arguments and
// standard input in, exit status and both output streams out.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "awkward_records.h"
#include "cli/cli_app.h"
#include "exchange/exchange_records.h"
#include "folder_records.h"
#include "store/account_store.h"
#include "store/records_import.h"
#include "temp_folder.h"
#include "vault/password_vault.h"

class CliFixture : public testing::Test {
 protected:
  struct Run {
    int status = -1;
    std::string out;
    std::string err;
    // The prompts of the secrets read and of the questions asked, in order.
    std::vector<std::string> prompts;
  };

  // Runs quorvel-cli --data <the folder holding data/> args…, with `input` as standard input (not a terminal: secrets
  // and answers are read as its lines).
  Run run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--data", folder.path()});
    return runAsGiven(args, input);
  }

  // Runs quorvel-cli args… as they are, without --data.
  static Run runAsGiven(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Run result;
    const cli::AnswerReader reader = [&](const std::string& prompt) {
      result.prompts.push_back(prompt);
      return cli::readLine(in);
    };
    cli::CliIo io{in, out, err, reader, reader};
    result.status = cli::runCli(args, io);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // Creates the data folder with the master password `password` (UTF-8) holding `groups`; without a
  // verifier when `password` is empty and `verifier` is false.
  void lay(const exchange::ExchangeGroups& groups, const std::string& password = "", bool verifier = false) {
    std::filesystem::create_directories(data);
    vault.setPassword(awkward::gb(password));
    if (!password.empty() || verifier) {
      ASSERT_TRUE(vault.writeVerifier());
    }
    ASSERT_TRUE(store::addGroupsOfRecords(store, groups));
  }

  // Every group and record of the data folder, read under `password` (UTF-8).
  exchange::ExchangeGroups contents(const std::string& password = "") {
    vault.setPassword(awkward::gb(password));
    return recordsOfFolder(store);
  }

  TempFolder folder;
  const std::string data = folder.path() + "/data";
  PasswordVault vault{data + "/bsFsSs.EDU"};
  AccountStore store{data + "/", vault};
};

// A data folder of two groups, Chinese and ASCII texts, under a master password with a Chinese
// character and a blank in it.
class SampleFolder : public CliFixture {
 protected:
  SampleFolder() { lay(sample, master); }
  // Standard input carrying the master password as its first line.
  static std::string withMaster(const std::string& more = "") { return master + "\n" + more; }

  static inline const std::string master = "主 密码";
  static inline const exchange::ExchangeGroups sample{
      {awkward::gb("邮箱"),
       {{awkward::gb("网易"), "alice", "pw1", "alice@163.com", awkward::gb("第一行\r\n第二行")},
        {"Gmail", "bob", "pw2", "", ""}}},
      {"Bank", {{"ICBC", "6222", awkward::gb("密"), "", "PIN in the drawer"}}},
  };
};
