// Moving records: within a group to another number (the members compactAccounts works with), and
// from one group to another (what the move command does for each account).
#include "profile/profile.h"
#include "store/account_store.h"
#include "store/decimal_text.h"
#include "store/group_file_keys.h"

bool AccountStore::accountExists() const {
  return !groupFile_.empty() && profile::sectionExists(groupFile_, store::decimalText(accountNumber_));
}

void AccountStore::moveAccount(int to) {
  if (groupFile_.empty() || to == accountNumber_) {
    return;
  }
  // The section is renamed where it stands: every key and byte of the record goes with it, and a
  // record already at `to` is never written over (the rename is refused instead).
  const Text target = store::decimalText(to);
  if (!profile::renameSection(groupFile_, store::decimalText(accountNumber_), target)) {
    return;
  }
  // A moved record holds all five keys, as if it had been written afresh: a missing one is added
  // empty (writing the empty text over an empty value changes nothing).
  for (const Text* key : {&store::nameKey, &store::idKey, &store::passwordKey, &store::emailKey, &store::infoKey}) {
    if (profile::readValue(groupFile_, target, *key).empty()) {
      profile::writeValue(groupFile_, target, *key, Text());
    }
  }
  const int count = accountCount();
  setAccountCount(count >= 1 ? count - 1 : 0);
  setCurrentAccount(to);
}

void moveAccountToGroup(AccountStore& store, int sourceGroup, int account, int targetGroup) {
  store.selectGroup(sourceGroup);
  store.setCurrentAccount(account);
  const Text name = store.accountName();
  const Text id = store.accountId();
  const Text password = store.accountPassword();
  const Text email = store.accountEmail();
  const Text info = store.accountInfo();
  store.deleteAccount();
  store.selectGroup(targetGroup);
  store.addAccount(name, id, password, email, info);
}
