#include "store/rekey.h"

#include "platform/memory_privacy.h"
#include "profile/file_transaction.h"

namespace store {

Outcome changePassword(PasswordVault& vault, AccountStore& store, const Text& newPassword) {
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
    outcome = transaction.commit();
  }
  if (!outcome) {
    // The files still hold the old key everywhere; keep the password that opens them.
    vault.setPassword(oldPassword);
  }
  // The copies go as the vault's own password goes when it is replaced: overwritten.
  platform::wipe(oldPassword);
  platform::wipe(nextPassword);
  return outcome;
}

}  // namespace store
