// compactAccounts: closes the gaps that deleting accounts leaves in a group's numbering.
#include "platform/file_transaction.h"
#include "profile/profile.h"
#include "store/account_store.h"

void compactAccounts(AccountStore& store, int expected) {
  // Every move rewrites the group file several times: gathered in one transaction (joining the
  // caller's, if one is open) the file is written once, and a stop half-way leaves no record twice.
  platform::FileTransaction transaction(store.dataDirectory());
  if (expected <= 0) {
    store.setAccountCount(0);
    transaction.commit();
    return;
  }
  // After ordinary deletions every record lies within the old count and the walk ends when it has
  // found them all; the highest section present ends a walk that looks for more records than the
  // file holds (a count changed by hand).
  const int highest = profile::highestNumberedSection(store.groupFile());
  int gaps = 0;
  int found = 0;
  for (int account = 1; found < expected && account <= highest; ++account) {
    store.setCurrentAccount(account);
    if (!store.accountExists()) {
      ++gaps;
      continue;
    }
    ++found;
    if (gaps > 0) {
      store.moveAccount(account - gaps);
    }
  }
  store.setAccountCount(expected);
  transaction.commit();
}
