// PasswordVault: holds the master password for the whole run, proves a candidate against the verifier
// file, and turns field values into their stored form (the encrypted value text) and back. Re-keying
// the stored records when the password changes is the store's (store/rekey.h).
//
// Every encryption and decryption is keyed by whatever password the vault holds at that moment:
// setPassword takes effect at the very next call. The key schedule is built once per password, in
// the vault's own memory, and wiped with the password; no other copy of the key is left behind.
#pragma once

#include <string_view>

#include "platform/outcome.h"
#include "platform/text.h"
#include "vault/rc4.h"

class PasswordVault {
 public:
  explicit PasswordVault(Text verifierPath);
  PasswordVault(const PasswordVault&);
  PasswordVault& operator=(const PasswordVault&) = delete;
  ~PasswordVault();

  // True when any file-system entry (a folder included) exists at the verifier path.
  bool verifierExists() const;
  // The password held so far has its bytes overwritten before `password` takes its place; the
  // destructor overwrites them too.
  void setPassword(const Text& password);
  // True when the stored verifier entry deciphers to the verifier text under the current password.
  bool checkPassword() const;
  // The plain text of an encrypted value text; the empty text for the empty value text.
  Text decryptText(std::string_view value) const;
  // The encrypted value text of `plain` under the current password; the empty text for empty input.
  Text encryptText(const Text& plain) const;
  // Writes the verifier entry under the current password. Inside a file transaction the write goes
  // to its view, and a failure fails its commit.
  Outcome writeVerifier();

  const Text& verifierPath() const { return verifierPath_; }
  const Text& masterPassword() const { return masterPassword_; }

 private:
  Text verifierPath_;
  Text masterPassword_;
  vault::Rc4Schedule schedule_;
};
