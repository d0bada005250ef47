// The data folder as one run of quorvel-cli uses it: found, held when it is free, recovered, and
// opened with the master password.
//
// A command that only reads runs beside the window program: the files are replaced atomically, so it
// always reads whole files. When the folder is free the session takes the program's lock for its
// run and first finishes or throws away a command a crash interrupted, as the program does at
// start. A command that writes must get the lock: while the program (or another writer) holds it,
// the session refuses and nothing is changed.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "platform/instance_lock.h"
#include "platform/text.h"
#include "store/account_store.h"
#include "vault/password_vault.h"

namespace cli {

class CliSession {
 public:
  // `dataDirectory` is the data folder as given, with or without its trailing "/".
  explicit CliSession(const Text& dataDirectory);
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  // Gets the folder ready: for writing, created (0700) when missing and held; for reading, held
  // when free. Then the master password, when the folder has one, is read through io.readSecret
  // and checked. The problem, in UTF-8, when the folder cannot be used.
  std::optional<std::string> open(bool forWriting, CliIo& io);

  PasswordVault& vault() { return vault_; }
  AccountStore& store() { return store_; }
  const Text& dataDirectory() const { return dataDirectory_; }

 private:
  std::optional<std::string> hold(bool forWriting);
  std::optional<std::string> passGate(CliIo& io);

  Text dataDirectory_;
  PasswordVault vault_;
  AccountStore store_;
  platform::InstanceLock lock_;
};

}  // namespace cli
