#include "store/rekey.h"

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/paths.h"
#include "profile/file_transaction.h"
#include "profile/folder_codec.h"
#include "profile/profile.h"
#include "store/folder_snapshot.h"
#include "store/seal_key_file.h"
#include "store/sealed_folder_codec.h"
#include "store/wiped_record.h"

namespace store {

namespace {

// For a sealed folder: a new data key under `newPassword`, every sealed file marked to be written
// again and the new key file written, and the new key set for the folder, so that the commit seals
// every file under it. Fails, changing nothing on disk, as the key file's functions do.
Outcome replaceSealedKey(const SealedFolderCodec& sealed, const Text& directory, const Text& newPassword) {
  std::vector<std::string> names;
  if (Outcome listed = platform::filesIn(platform::withoutTrailingSlash(directory), names); !listed) {
    return listed;
  }
  for (const std::string& name : names) {
    if (isSealedFileName(name)) {
      if (Outcome marked = profile::rewriteInTransaction(directory + plainNameOf(name)); !marked) {
        return marked;
      }
    }
  }
  const SealCost cost = sealed.cost() == SealCost{} ? tuneSealCost() : sealed.cost();
  SecretKey newKey;
  std::string keyFile;
  if (Outcome made = replaceDataKey(newPassword, cost, sealed.folder(), newKey, keyFile, sealed.floor()); !made) {
    return made;
  }
  if (Outcome written = profile::writeRawFile(directory + Text(keyFileName), keyFile); !written) {
    return written;
  }
  profile::setFolderCodec(directory,
                          std::make_shared<SealedFolderCodec>(std::move(newKey), sealed.folder(), cost, sealed.floor()));
  return Outcome::success();
}

}  // namespace

Outcome changePassword(PasswordVault& vault, AccountStore& store, const Text& newPassword) {
  // A sealed folder gets a new data key with its new password; its files are read under the old one.
  const std::shared_ptr<const SealedFolderCodec> sealed = sealedCodecOf(store.dataDirectory());
  if (sealed != nullptr && newPassword.empty()) {
    return Outcome::failure(EINVAL, "change the password of " + store.dataDirectory());
  }
  // The records are read under the old key through a copy of the vault, and written under the new
  // one through the vault itself: the walk switches no key. The copy is wiped when it goes, as the
  // vault is.
  PasswordVault oldKey(vault);
  AccountStore underOldKey(store.dataDirectory(), oldKey);
  // `newPassword` may be the vault's own password, which setPassword then keeps as it is.
  vault.setPassword(newPassword);
  // All of it reaches the disk at once or not at all: a process stopped half-way would otherwise
  // leave records under the old key that the verifier no longer lets anyone open.
  profile::FileTransaction transaction(store.dataDirectory());
  // The verifier is rewritten first, before any record is touched. Should it fail, so does the
  // commit below, and nothing is written.
  Outcome outcome = vault.writeVerifier();
  if (outcome) {
    const int groups = store.groupCount();
    for (int group = 1; group <= groups; ++group) {
      store.selectGroup(group);
      underOldKey.selectGroup(group);
      // A group file that cannot be read cannot be re-keyed, and the verifier under the new key
      // would lock its records away: the whole change fails, naming the file.
      std::vector<int> sections;
      outcome = profile::numberedSections(store.groupFile(), sections);
      if (!outcome) {
        break;
      }
      // Bounded by the sections present, and missing sections passed over: a damaged count must
      // not send the walk through billions of numbers, and a gap written back would become a
      // record without a name that compaction could never close.
      const int accounts = listedAccounts(store.accountCount(), sections);
      for (const int account : sections) {
        if (account > accounts) {
          break;
        }
        underOldKey.setCurrentAccount(account);
        WipedRecord record;
        record.record = underOldKey.readAccount(AccountStore::protectedFields);
        store.setCurrentAccount(account);
        // The name is stored as it is, under no key: it stays byte for byte.
        store.writeAccount(record.record, AccountStore::protectedFields);
      }
      // The cursor as a walk through every number up to `accounts` leaves it.
      if (accounts > 0) {
        store.setCurrentAccount(accounts);
      }
    }
    if (outcome && sealed != nullptr) {
      outcome = replaceSealedKey(*sealed, store.dataDirectory(), vault.masterPassword());
    }
    if (outcome) {
      outcome = transaction.commit();
    }
  }
  if (!outcome) {
    // The files still hold the old key everywhere; keep the password that opens them.
    vault.setPassword(oldKey.masterPassword());
    if (sealed != nullptr) {
      profile::setFolderCodec(store.dataDirectory(), sealed);
    }
  }
  return outcome;
}

}  // namespace store
