#include "store/rekey.h"

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory_privacy.h"
#include "platform/paths.h"
#include "profile/file_transaction.h"
#include "profile/folder_codec.h"
#include "store/seal_key_file.h"
#include "store/sealed_folder_codec.h"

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
  // Copies, since `newPassword` may be the vault's own password, which setPassword replaces below.
  Text oldPassword = vault.masterPassword();
  Text nextPassword = newPassword;  // NOLINT(performance-unnecessary-copy-initialization)
  vault.setPassword(nextPassword);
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
      // Bounded by the sections present, and missing sections passed over: a damaged count must
      // not send the walk through billions of numbers, and a gap written back would become a
      // record without a name that compaction could never close.
      const int accounts = store.presentAccountCount();
      for (int account = 1; account <= accounts; ++account) {
        store.setCurrentAccount(account);
        if (!store.accountExists()) {
          continue;
        }
        vault.setPassword(oldPassword);
        AccountRecord record{Text(), store.accountId(), store.accountPassword(), store.accountEmail(),
                             store.accountInfo()};
        vault.setPassword(nextPassword);
        // The name is stored as it is, under no key: it stays byte for byte.
        store.writeAccount(record, AccountStore::protectedFields);
        for (Text* field : {&record.id, &record.password, &record.email, &record.info}) {
          platform::wipe(*field);
        }
      }
    }
    vault.setPassword(nextPassword);
    if (sealed != nullptr) {
      outcome = replaceSealedKey(*sealed, store.dataDirectory(), nextPassword);
    }
    if (outcome) {
      outcome = transaction.commit();
    }
  }
  if (!outcome) {
    // The files still hold the old key everywhere; keep the password that opens them.
    vault.setPassword(oldPassword);
    if (sealed != nullptr) {
      profile::setFolderCodec(store.dataDirectory(), sealed);
    }
  }
  // The copies go as the vault's own password goes when it is replaced: overwritten.
  platform::wipe(oldPassword);
  platform::wipe(nextPassword);
  return outcome;
}

}  // namespace store
