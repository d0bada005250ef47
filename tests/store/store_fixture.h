// A data folder in a temporary folder, with a vault and a store on it, and helpers to look at the
// group files as bytes, the way a test wants to check them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "committed_writes.h"
#include "store/account_store.h"
#include "temp_folder.h"
#include "vault/password_vault.h"

class StoreFixture : public ::testing::Test {
 protected:
  StoreFixture() { std::filesystem::create_directory(data); }

  std::string groupFile(int n) const { return data + "data" + std::to_string(n) + ".db"; }

  // The section names of a file, in file order.
  static std::vector<std::string> sectionsOf(const std::string& path) {
    std::vector<std::string> sections;
    const std::string bytes = TempFolder::read(path);
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find('\n', start);
      if (end == std::string::npos) {
        end = bytes.size();
      }
      std::string line = bytes.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        sections.push_back(line.substr(1, line.size() - 2));
      }
      start = end + 1;
    }
    return sections;
  }

  // Adds one account per name to the current group; its other fields are derived from the name.
  void addAccounts(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      committed(store,
                [&] { store.addAccount(name, "id-" + name, "pw-" + name, name + "@example.com", "info of " + name); });
    }
  }

  // The names of accounts 1 to the count of the current group, each checked to carry the fields
  // addAccounts gave it.
  std::vector<std::string> accountNames() {
    std::vector<std::string> names;
    const int count = store.accountCount();
    for (int k = 1; k <= count; ++k) {
      store.setCurrentAccount(k);
      const std::string name = store.accountName();
      names.push_back(name);
      EXPECT_EQ(store.accountId(), "id-" + name) << "account " << k;
      EXPECT_EQ(store.accountPassword(), "pw-" + name) << "account " << k;
      EXPECT_EQ(store.accountEmail(), name + "@example.com") << "account " << k;
      EXPECT_EQ(store.accountInfo(), "info of " + name) << "account " << k;
    }
    return names;
  }

  TempFolder folder;
  const std::string data = folder.path() + "/data/";
  PasswordVault vault{data + "bsFsSs.EDU"};
  AccountStore store{data, vault};
};
