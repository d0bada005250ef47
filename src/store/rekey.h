// Re-keying: the change of the master password, which re-enciphers the verifier and every stored
// record under the new password as one all-or-nothing change of the data folder.
#pragma once

#include "platform/outcome.h"
#include "platform/text.h"
#include "store/account_store.h"
#include "vault/password_vault.h"

namespace store {

// Makes `newPassword` the vault's password and re-enciphers the verifier and the four protected
// fields of every record of `store`'s groups under it; names, group names and counts stay as they
// are. A group file that cannot be read (a folder in its place, a file beyond any read's bound)
// fails the change with the file named: its records could not be carried over. On
// success every file is under the new key. On failure every file still holds the old key,
// the vault holds the old password again, and the outcome tells why. The store's cursor is left on
// the last group visited; callers select again. Joins an open transaction.
// For a sealed folder the data key is replaced too (seal_key_file.h): the new key file and every
// sealed file under the new key are written by the same commit, and nothing the old password opens
// opens them; the empty password is refused there (EINVAL).
Outcome changePassword(PasswordVault& vault, AccountStore& store, const Text& newPassword);

}  // namespace store
