/*
 * Keeps the master password together with an RC4 schedule built from it, and uses that schedule to
 * encrypt and decrypt value texts. The verifier entry is a known text stored encrypted, so
 * checkPassword succeeds only when decrypting it gives that text back.
 */
#include "vault/password_vault.h"

#include <string.h>

#include <utility>

#include "platform/memory_privacy.h"
#include "profile/file_operations.h"
#include "profile/profile.h"
#include "vault/rc4.h"
#include "vault/value_text.h"
#include "vault/vault_texts.h"

namespace {

// The key derived from the password is wiped once the schedule is built; only the schedule leaves
// this function.
vault::Rc4Schedule scheduleFor(const Text& password) {
  Text key = vault::cipherKey(password);
  const vault::Rc4Schedule schedule = vault::rc4Schedule(key);
  platform::wipe(key);
  return schedule;
}

}  // namespace

PasswordVault::PasswordVault(Text verifierPath)
    : verifierPath_(std::move(verifierPath)), schedule_(scheduleFor(Text())) {}

PasswordVault::PasswordVault(const PasswordVault&) = default;

PasswordVault::~PasswordVault() {
  platform::wipe(masterPassword_);
  explicit_bzero(schedule_.data(), schedule_.size());
}

bool PasswordVault::verifierExists() const {
  return profile::exists(verifierPath_);
}

void PasswordVault::setPassword(const Text& password) {
  // Passing in the held password itself would otherwise wipe the argument before it is copied.
  if (&password == &masterPassword_) {
    return;
  }
  // Wiped first: the assignment below may reuse the buffer or give it back to the heap unwiped.
  platform::wipe(masterPassword_);
  masterPassword_ = password;
  explicit_bzero(schedule_.data(), schedule_.size());
  schedule_ = scheduleFor(masterPassword_);
}

bool PasswordVault::checkPassword() const {
  const Text stored = profile::readValue(verifierPath_, Text(vault::verifierSection), Text(vault::verifierKey));
  return decryptText(stored) == vault::verifierText;
}

Text PasswordVault::decryptText(std::string_view value) const {
  const Text cipherBytes = vault::decodeValueText(value);
  // An empty decoding gives the empty text without running the cipher.
  if (cipherBytes.empty()) {
    return {};
  }
  Text plain = vault::rc4(schedule_, cipherBytes);
  // Values are zero-terminated texts: a zero byte, which only a wrong key produces, ends the text.
  const std::size_t zero = plain.find('\0');
  if (zero != Text::npos) {
    plain.resize(zero);
  }
  return plain;
}

Text PasswordVault::encryptText(const Text& plain) const {
  // Empty plain text gives the empty value text, which matches the way decryptText treats the
  // empty value.
  if (plain.empty()) {
    return {};
  }
  return vault::encodeValueText(vault::rc4(schedule_, plain));
}

Outcome PasswordVault::writeVerifier() {
  return profile::writeValue(verifierPath_, Text(vault::verifierSection), Text(vault::verifierKey),
                             encryptText(Text(vault::verifierText)));
}
