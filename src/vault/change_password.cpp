// Re-keying: PasswordVault::changePassword walks every record of the store it is given.
//
// The vault library does not link the store library: only AccountStore's class definition is needed
// here, since every call below is a virtual call through the store object the caller hands in.
#include "store/account_store.h"
#include "vault/password_vault.h"

void PasswordVault::changePassword(const Text& newPassword, AccountStore& store) {
  // Copies, since `newPassword` may be the vault's own password, which setPassword replaces below.
  const Text oldPassword = masterPassword_;
  const Text nextPassword = newPassword;
  setPassword(nextPassword);
  // The verifier is rewritten first, before any record is touched.
  writeVerifier();

  const int groups = store.groupCount();
  for (int group = 1; group <= groups; ++group) {
    store.selectGroup(group);
    const int accounts = store.accountCount();
    for (int account = 1; account <= accounts; ++account) {
      setPassword(oldPassword);
      store.setCurrentAccount(account);
      const Text id = store.accountId();
      const Text password = store.accountPassword();
      const Text email = store.accountEmail();
      const Text info = store.accountInfo();
      setPassword(nextPassword);
      store.updateAccount(Text(), false, id, true, password, true, email, true, info, true);
    }
  }
  setPassword(nextPassword);
}
