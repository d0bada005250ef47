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
  // The walk goes over the account sections present when it begins, in ascending order: each moves
  // down by the gaps below it. It thus ends at the highest of them, however high the count or a
  // section's number, and a section is never written over.
  int found = 0;
  for (const int account : profile::numberedSections(store.groupFile())) {
    if (found >= expected) {
      break;
    }
    ++found;
    if (account != found) {
      store.setCurrentAccount(account);
      store.moveAccount(found);
    }
  }
  store.setAccountCount(expected);
  transaction.commit();
}
