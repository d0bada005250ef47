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
  };

  // Runs quorvel-cli --data <the folder holding data/> args…, with `input` as standard input (not a terminal: secrets
  // are read as its lines).
  Run run(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    cli::CliIo io{in, out, err, [&](const std::string&) { return cli::readLine(in); }};
    args.insert(args.begin(), {"--data", folder.path()});
    Run result;
    result.status = cli::runCli(args, io);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // Creates the data folder with the master password `password` (UTF-8; none when empty) holding
  // `groups`.
  void lay(const exchange::ExchangeGroups& groups, const std::string& password = "") {
    std::filesystem::create_directories(data);
    vault.setPassword(awkward::gb(password));
    if (!password.empty()) {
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
