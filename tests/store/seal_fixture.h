// What the tests of the sealed format share: the cheap cost they seal with (cheap_seal_cost.h), a
// folder's keys made under it, and a look at a key's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cheap_seal_cost.h"
#include "store/account_store.h"
#include "store/seal_key_file.h"
#include "store/secret_key.h"

// A sealed folder's keys, made under `password` at the cheap cost.
struct SealedKeys {
  store::SecretKey dataKey;
  store::FolderIdentity folder;
  std::string keyFile;

  explicit SealedKeys(const Text& password = "master") {
    EXPECT_TRUE(store::createKeyFile(password, cheapCost, dataKey, folder, keyFile, cheapCost));
  }
};

// The bytes of `key`, for comparing two keys.
inline std::string bytesOf(const store::SecretKey& key) {
  std::string bytes;
  key.use([&](const unsigned char* k) { bytes.assign(reinterpret_cast<const char*>(k), store::SecretKey::size); });
  return bytes;
}

// Every group's name, then each of its records' five fields joined by "|", as `accounts` reads them.
inline std::vector<std::string> recordLinesOf(AccountStore& accounts) {
  std::vector<std::string> read;
  for (int g = 1; g <= accounts.groupCount(); ++g) {
    read.push_back(accounts.groupName(g));
    accounts.selectGroup(g);
    for (int k = 1; k <= accounts.accountCount(); ++k) {
      accounts.setCurrentAccount(k);
      read.push_back(accounts.accountName() + "|" + accounts.accountId() + "|" + accounts.accountPassword() + "|" +
                     accounts.accountEmail() + "|" + accounts.accountInfo());
    }
  }
  return read;
}
