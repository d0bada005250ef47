/*
 * Seals and unseals a data folder, each command inside one FileTransaction that writes nothing
 * until its commit. Sealing first sets the first password or re-keys to a new password if needed.
 * It then marks the plain group files and verifier for rewriting, writes a new key file, and
 * installs a SealedFolderCodec before the commit, so the commit writes every marked file sealed.
 * Unsealing marks the plain names of the sealed files, drops the codec, and deletes the sealed
 * files and the key file in the same commit. On any failure the codec, and the password or
 * session, are put back as they were.
 */
#include "store/seal_commands.h"

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory_privacy.h"
#include "platform/paths.h"
#include "profile/file_operations.h"
#include "profile/file_transaction.h"
#include "profile/folder_codec.h"
#include "store/folder_snapshot.h"
#include "store/group_files.h"
#include "store/rekey.h"
#include "store/seal_key_file.h"
#include "store/sealed_folder_codec.h"

namespace store {

namespace {

// EPERM when the session is locked or read-only; the message is the operation followed by the
// folder.
Outcome checkSession(DataFolder& folder, const char* operation) {
  if (!folder.isUnlocked() || !folder.isWritable()) {
    return Outcome::failure(EPERM, operation + (" " + folder.dataDirectory()));
  }
  return Outcome::success();
}

// The names on disk of the files the command rewrites: group files and the verifier, in the form
// `sealed` tells.
Outcome namesInForm(const Text& directory, bool sealed, std::vector<std::string>& found) {
  std::vector<std::string> names;
  if (Outcome listed = platform::filesIn(platform::withoutTrailingSlash(directory), names); !listed) {
    return listed;
  }
  for (std::string& name : names) {
    // In plain form a file is kept only when sealedNameOf gives it a sealed counterpart, so only
    // files that have a sealed form are picked. `found` is appended to, never cleared.
    if (sealed ? isSealedFileName(name) : !sealedNameOf(name).empty()) {
      found.push_back(std::move(name));
    }
  }
  return Outcome::success();
}

}  // namespace

Outcome sealFolder(DataFolder& folder, const Text& password) {
  const Text& directory = folder.dataDirectory();
  if (password.empty()) {
    return Outcome::failure(EINVAL, "seal " + directory);
  }
  if (folder.isSealed()) {
    return Outcome::failure(EALREADY, "seal " + directory);
  }
  // A folder awaiting its first password holds no records (DataFolder::open refuses group files
  // without a verifier): its verifier is the one file to write.
  const bool first = folder.isWritable() && folder.firstPasswordNeeded();
  // A folder awaiting its first password is not unlocked yet, so it skips the session check.
  if (!first) {
    if (Outcome session = checkSession(folder, "seal"); !session) {
      return session;
    }
  }
  const SealCost cost = folder.sealCost();
  // A copy, kept to restore the vault after a failure and wiped at the end.
  Text oldPassword = folder.vault().masterPassword();
  Outcome outcome = Outcome::success();
  {
    profile::FileTransaction transaction(directory);
    if (first) {
      outcome = folder.setFirstPassword(password);
    } else if (password != oldPassword) {
      outcome = changePassword(folder.vault(), folder.store(), password);
    }
    std::vector<std::string> names;
    if (outcome) {
      outcome = namesInForm(directory, false, names);
    }
    // After a failure the remaining names are passed over, not marked.
    for (const std::string& name : names) {
      if (outcome) {
        outcome = profile::rewriteInTransaction(directory + name);
      }
    }
    SecretKey dataKey;
    FolderIdentity identity;
    std::string keyFile;
    if (outcome) {
      outcome = createKeyFile(password, cost, dataKey, identity, keyFile, folder.sealFloor());
    }
    if (outcome) {
      outcome = profile::writeRawFile(directory + Text(keyFileName), keyFile);
    }
    if (outcome) {
      // From the commit on, every file it writes is written sealed, in place of its old form.
      profile::setFolderCodec(directory, std::make_shared<SealedFolderCodec>(std::move(dataKey), identity, cost,
                                                                             folder.sealFloor()));
      outcome = transaction.commit();
    }
  }
  // The folder was unsealed before, so no codec is the right one to return to. If changePassword
  // succeeded but a later step failed, the vault holds the new password and gets the old one back
  // here.
  if (!outcome) {
    profile::setFolderCodec(directory, nullptr);
    if (first) {
      // The verifier never reached the disk: the folder still awaits its first password.
      folder.lock();
    } else {
      folder.vault().setPassword(oldPassword);
    }
  }
  platform::wipe(oldPassword);
  return outcome;
}

// Needs an empty master password, and then either an unlocked session or one awaiting its first
// password. A failure to read the group names counts as not new.
bool isNewFolder(DataFolder& folder) {
  if (!folder.isWritable() || folder.isSealed() || !folder.vault().masterPassword().empty() ||
      !(folder.isUnlocked() || folder.firstPasswordNeeded())) {
    return false;
  }
  std::vector<Text> names;
  return readGroupNames(folder.store(), names).ok() && names.empty();
}

Outcome unsealFolder(DataFolder& folder, const Text& password) {
  const Text& directory = folder.dataDirectory();
  if (Outcome session = checkSession(folder, "unseal"); !session) {
    return session;
  }
  // Kept so the session can still read the sealed files if the command fails.
  const std::shared_ptr<const profile::FolderCodec> sealed = profile::folderCodec(directory);
  if (!folder.isSealed() || sealed == nullptr) {
    return Outcome::failure(EALREADY, "unseal " + directory);
  }
  // Checked against the vault before anything is opened or marked.
  if (password != folder.vault().masterPassword()) {
    return Outcome::failure(sealWrongPasswordError, "unseal " + directory);
  }
  Outcome outcome = Outcome::success();
  {
    profile::FileTransaction transaction(directory);
    std::vector<std::string> names;
    outcome = namesInForm(directory, true, names);
    // Each file is read (opened) now and written in the old form by the commit.
    for (const std::string& name : names) {
      if (outcome) {
        // Marks the plain name, so the file is read now through the sealed codec and written plain
        // by the commit.
        outcome = profile::rewriteInTransaction(directory + plainNameOf(name));
      }
    }
    if (outcome) {
      // Dropped before the commit, so the commit writes the plain form. The deletions of the
      // sealed files and the key file join the same commit.
      profile::setFolderCodec(directory, nullptr);
      for (const std::string& name : names) {
        if (outcome) {
          outcome = profile::deleteFile(directory + name);
        }
      }
      if (outcome) {
        outcome = profile::deleteFile(directory + Text(keyFileName));
      }
      if (outcome) {
        outcome = transaction.commit();
      }
    }
  }
  if (!outcome) {
    profile::setFolderCodec(directory, sealed);
  }
  return outcome;
}

}  // namespace store
