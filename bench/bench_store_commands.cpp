// The commands that rewrite many records, run as the windows run them, at 100, 1,000 and 10,000
// accounts, each measured beside its floor in every iteration (the counters give the floor's time,
// the ratio and the time per account):
//   rekey        the change-password wizard: every record of 10 groups re-enciphered under a new
//                password. Floor: every file read and parsed once, every protected field deciphered
//                and enciphered once, every file written once.
//   deleteAccounts  the account panel deleting 100 accounts spread over the group, then compacting,
//                in one transaction. Floor: the file read and parsed once, the remaining records
//                written out renumbered, the file written once.
//   moveAccounts the move dialog moving 100 accounts spread over a group into another group of the
//                same size, then compacting the source, in one transaction. Floor: both files read
//                and parsed once, the moved records deciphered and enciphered once, both written once.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench_data_folder.h"
#include "profile/file_transaction.h"
#include "profile/profile_document.h"
#include "store/account_commands.h"
#include "store/rekey.h"
#include "vault/vault_texts.h"

namespace {

using profile::detail::ProfileDocument;
using Files = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> protectedKeys = {"id", "password", "email", "cptinfo"};
const std::vector<std::string> recordKeys = {"name", "id", "password", "email", "cptinfo"};

int countOf(const ProfileDocument& document) {
  return std::stoi(document.value("info", "n").value_or("0"));
}

// 100 rows spread evenly over a list of `accounts` rows, ascending.
std::vector<int> spreadRows(int accounts) {
  std::vector<int> rows;
  for (int i = 0; i < 100; ++i) {
    rows.push_back(i * accounts / 100);
  }
  return rows;
}

// The account numbers of list rows (0-based): row r shows account r + 1.
std::vector<int> accountsOf(const std::vector<int>& rows) {
  std::vector<int> accounts;
  for (const int row : rows) {
    accounts.push_back(row + 1);
  }
  return accounts;
}

// The records of `document` not on `rows` (0-based), renumbered from 1, as the text of a group file
// with `count` set accordingly.
std::string withoutRows(const ProfileDocument& document, const std::vector<int>& rows) {
  const int count = countOf(document);
  std::string bytes = "[info]\r\nname=" + document.value("info", "name").value_or("") +
                      "\r\nn=" + std::to_string(count - static_cast<int>(rows.size())) + "\r\n";
  std::size_t next = 0;
  int kept = 0;
  for (int k = 1; k <= count; ++k) {
    if (next < rows.size() && rows[next] == k - 1) {
      ++next;
      continue;
    }
    const std::string section = std::to_string(k);
    bytes.append("[").append(std::to_string(++kept)).append("]\r\n");
    for (const std::string& key : recordKeys) {
      bytes.append(key).append("=").append(document.value(section, key).value_or("")).append("\r\n");
    }
  }
  return bytes;
}

void rekey(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  bench::DataFolder folder;
  // The floor deciphers with one vault and enciphers with another; their verifier paths are not used.
  PasswordVault oldKey("");
  PasswordVault newKey("");
  oldKey.setPassword("first");
  newKey.setPassword("second");
  const std::string verifierSection(vault::verifierSection);
  const std::string verifierKey(vault::verifierKey);
  Files files = {{"bsFsSs.EDU", "[" + verifierSection + "]\r\n" + verifierKey + "=" +
                                    oldKey.encryptText(std::string(vault::verifierText)) + "\r\n"}};
  for (int g = 1; g <= 10; ++g) {
    files.emplace_back("data" + std::to_string(g) + ".db",
                       bench::groupBytes("group " + std::to_string(g), (g - 1) * accounts / 10 + 1,
                                         g * accounts / 10 - (g - 1) * accounts / 10, oldKey));
  }

  bench::measureBesideFloor(
      state,
      [&] {
        folder.lay(files);
        folder.vault.setPassword("first");
      },
      [&] {
        if (!store::changePassword(folder.vault, folder.store, "second")) {
          state.SkipWithError("the re-keying was not committed");
        }
      },
      [&] {
        std::vector<ProfileDocument> documents;
        Files written;
        for (const auto& [name, bytes] : files) {
          const std::string path = folder.data + name;
          ProfileDocument& document = documents.emplace_back(bench::readFile(path));
          if (name == "bsFsSs.EDU") {
            const std::string stored = document.value(verifierSection, verifierKey).value_or("");
            document.setValue(verifierSection, verifierKey, newKey.encryptText(oldKey.decryptText(stored)));
          }
          const int count = countOf(document);
          for (int k = 1; k <= count; ++k) {
            const std::string section = std::to_string(k);
            for (const std::string& key : protectedKeys) {
              const std::string stored = document.value(section, key).value_or("");
              document.setValue(section, key, newKey.encryptText(oldKey.decryptText(stored)));
            }
          }
          written.emplace_back(path, document.bytes());
        }
        bench::writeFilesDurably(folder.data, written);
        return documents;
      });
}
BENCHMARK(rekey)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void deleteAccounts(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  bench::DataFolder folder;
  folder.vault.setPassword("first");
  const Files files = {{"data1.db", bench::groupBytes("source", 1, accounts, folder.vault)}};
  const std::vector<int> rows = spreadRows(accounts);

  bench::measureBesideFloor(
      state, [&] { folder.lay(files); },
      [&] {
        if (!store::deleteAccounts(folder.store, 1, accountsOf(rows))) {
          state.SkipWithError("the deletion was not committed");
        }
      },
      [&] {
        const std::string path = folder.groupPath(1);
        ProfileDocument document(bench::readFile(path));
        bench::writeFilesDurably(folder.data, {{path, withoutRows(document, rows)}});
        return document;
      });
}
BENCHMARK(deleteAccounts)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void moveAccounts(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  bench::DataFolder folder;
  folder.vault.setPassword("first");
  const Files files = {{"data1.db", bench::groupBytes("source", 1, accounts, folder.vault)},
                       {"data2.db", bench::groupBytes("target", accounts + 1, accounts, folder.vault)}};
  const std::vector<int> rows = spreadRows(accounts);

  bench::measureBesideFloor(
      state, [&] { folder.lay(files); },
      [&] {
        if (!store::moveAccounts(folder.store, 1, accountsOf(rows), 2)) {
          state.SkipWithError("the move was not committed");
        }
      },
      [&] {
        const std::string sourcePath = folder.groupPath(1);
        const std::string targetPath = folder.groupPath(2);
        std::pair<ProfileDocument, ProfileDocument> documents(ProfileDocument(bench::readFile(sourcePath)),
                                                              ProfileDocument(bench::readFile(targetPath)));
        const ProfileDocument& source = documents.first;
        ProfileDocument& target = documents.second;
        int count = countOf(target);
        for (const int row : rows) {
          const std::string from = std::to_string(row + 1);
          const std::string to = std::to_string(++count);
          target.setValue(to, "name", source.value(from, "name").value_or(""));
          for (const std::string& key : protectedKeys) {
            const std::string plain = folder.vault.decryptText(source.value(from, key).value_or(""));
            target.setValue(to, key, folder.vault.encryptText(plain));
          }
        }
        target.setValue("info", "n", std::to_string(count));
        bench::writeFilesDurably(folder.data, {{sourcePath, withoutRows(source, rows)}, {targetPath, target.bytes()}});
        return documents;
      });
}
BENCHMARK(moveAccounts)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
