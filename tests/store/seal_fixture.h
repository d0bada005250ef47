// What the tests of the sealed format share: the cheap cost they seal with (never the program's), a
// folder's keys made under it, and a look at a key's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "store/seal_key_file.h"
#include "store/secret_key.h"

// Tests only: one pass over 8 KiB, so that a derivation takes microseconds. Passed as the `floor` of
// the key file's functions, which is the only way a cost this cheap is written or accepted.
inline constexpr store::SealCost cheapCost{1, 8 * 1024};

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
