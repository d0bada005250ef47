// Re-keying: PasswordVault::changePassword walks every record of the store it is given.
//
// The vault library does not link the store library: only AccountStore's class definition is needed
// here, since every call below is virtual (or an inline accessor) on the store object the caller hands in.
#include "platform/file_transaction.h"
#include "store/account_store.h"
#include "vault/password_vault.h"

void PasswordVault::changePassword(const Text& newPassword, AccountStore& store) {
  // Copies, since `newPassword` may be the vault's own password, which setPassword replaces below.
  const Text oldPassword = masterPassword_;
  const Text nextPassword = newPassword;  // NOLINT(performance-unnecessary-copy-initialization)
  setPassword(nextPassword);
  // All of it reaches the disk at once or not at all: a process stopped half-way would otherwise leave
  // records under the old key that the verifier no longer lets anyone open. Inside a caller's
  // transaction this one joins it.
  platform::FileTransaction transaction(store.dataDirectory());
  // The verifier is rewritten first, before any record is touched.
  writeVerifier();

  const int groups = store.groupCount();
  for (int group = 1; group <= groups; ++group) {
    store.selectGroup(group);
    // Bounded by the sections present, and missing sections passed over: a damaged count must not
    // send the walk through billions of numbers, and a gap written back would become a record
    // without a name that compaction could never close.
    const int accounts = store.presentAccountCount();
    for (int account = 1; account <= accounts; ++account) {
      store.setCurrentAccount(account);
      if (!store.accountExists()) {
        continue;
      }
      setPassword(oldPassword);
      const Text id = store.accountId();
      const Text password = store.accountPassword();
      const Text email = store.accountEmail();
      const Text info = store.accountInfo();
      setPassword(nextPassword);
      store.updateAccount(Text(), false, id, true, password, true, email, true, info, true);
    }
  }
  setPassword(nextPassword);
  lastChangeCommitted_ = transaction.commit();
  if (!lastChangeCommitted_) {
    // The files still hold the old key everywhere; keep the password that opens them.
    setPassword(oldPassword);
  }
}
