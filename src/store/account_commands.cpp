#include "store/account_commands.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/file_system.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "store/group_file_keys.h"
#include "store/record_rules.h"

namespace store {

namespace {

// The accounts sorted, without repeats and without numbers below 1.
std::vector<int> ascendingAccounts(std::vector<int> accounts) {
  std::sort(accounts.begin(), accounts.end());
  accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
  accounts.erase(accounts.begin(), std::lower_bound(accounts.begin(), accounts.end(), 1));
  return accounts;
}

// The number of accounts a listing of the current group shows once `leaving` of them are gone: the
// count the compaction after a deletion or a move restores. Taken from the file, never from a
// screen, and bounded like the listing, so that a damaged count is never written back.
int remainingAfter(const AccountStore& store, const std::vector<int>& leaving) {
  const int shown = store.presentAccountCount();
  const auto gone = std::count_if(leaving.begin(), leaving.end(), [&](int account) { return account <= shown; });
  return shown - static_cast<int>(gone);
}

// A name the group-name rule refuses (record_rules.h) fails with EINVAL.
bool acceptableGroupName(const Text& name) {
  return checkGroupName(name) == GroupNameProblem::None || platform::fail(EINVAL);
}

// A record a file cannot keep fails with EINVAL.
bool storable(const AccountRecord& record) {
  return checkStorableRecord(record).ok() || platform::fail(EINVAL);
}

bool validGroup(const AccountStore& store, int group) {
  return (group >= 1 && group <= store.groupCount()) || platform::fail(ENOENT);
}

// Whether the current account reads back as `record`: a field the files could not hold, or a write
// that failed, shows here before the commit.
bool readsBack(const AccountStore& store, const AccountRecord& record) {
  return store.readAccount() == record || platform::fail(EIO);
}

}  // namespace

Outcome runAsOneTransaction(const Text& dataDirectory, const Text& what, const std::function<bool()>& change) {
  profile::FileTransaction transaction(dataDirectory);
  if (!change()) {
    // Thrown away with the transaction: nothing the change wrote reaches the disk. A write the files
    // refused says more than the check that then failed.
    const int refused = transaction.firstFailure();
    return Outcome::failure(refused != 0 ? refused : platform::lastError(), what);
  }
  Outcome committed = transaction.commit();
  if (!committed) {
    committed.what = what + ": " + committed.what;
  }
  return committed;
}

Outcome compactAccounts(AccountStore& store, int expected) {
  // Gathered in one transaction (joining the caller's, if one is open) the file is written once, and
  // a stop half-way leaves no record twice.
  return runAsOneTransaction(store.dataDirectory(), "compact " + store.groupFile(), [&] {
    if (expected <= 0) {
      store.setAccountCount(0);
      return true;
    }
    // The walk goes over the account sections present when it begins, in ascending order: each is
    // renamed down by the gaps below it, where it stands, every key and byte going with it, and a
    // record moved holds all five keys, as if it had been written afresh (one it lacks is added
    // empty). It thus ends at the highest of them, however high the count or a section's number,
    // and a section is never written over. The profile engine does the walk in one look at the file.
    std::vector<int> moved;
    if (!store.groupFile().empty() &&
        !profile::renumberSections(store.groupFile(), expected, {nameKey, idKey, passwordKey, emailKey, infoKey},
                                   &moved)) {
      return false;
    }
    if (!moved.empty()) {
      store.setCurrentAccount(moved.back());
    }
    // Setting the count also tells AccountStore::writeCount() that the group file changed.
    store.setAccountCount(expected);
    return true;
  });
}

Outcome addGroup(AccountStore& store, const Text& name) {
  const int count = store.groupCount();
  return runAsOneTransaction(store.dataDirectory(), "add group", [&] {
    if (!acceptableGroupName(name)) {
      return false;
    }
    store.addGroup(name);
    return (store.groupCount() == count + 1 && store.readGroupName(count + 1) == name) || platform::fail(EIO);
  });
}

Outcome renameGroup(AccountStore& store, int group, const Text& name) {
  return runAsOneTransaction(store.dataDirectory(), "rename group", [&] {
    if (!validGroup(store, group)) {
      return false;
    }
    // A blank name would leave a row nobody can read or choose; the old name stays.
    if (!acceptableGroupName(name)) {
      return false;
    }
    store.selectGroup(group);
    store.renameGroup(name);
    return true;
  });
}

Outcome deleteGroup(AccountStore& store, int group) {
  // A deletion or rename of the renumbering that fails (a file missing from the numbering) fails
  // the commit: the groups stay as they were.
  return runAsOneTransaction(store.dataDirectory(), "delete group", [&] {
    if (!validGroup(store, group)) {
      return false;
    }
    store.deleteGroup(group);
    return true;
  });
}

Outcome addAccount(AccountStore& store, int group, const AccountRecord& record, int* added) {
  int number = 0;
  Outcome outcome = runAsOneTransaction(store.dataDirectory(), "add account", [&] {
    if (!validGroup(store, group) || !storable(record)) {
      return false;
    }
    store.selectGroup(group);
    store.addAccount(record);
    number = store.accountCount();
    store.setCurrentAccount(number);
    return readsBack(store, record);
  });
  if (outcome && added != nullptr) {
    *added = number;
  }
  return outcome;
}

Outcome updateAccount(AccountStore& store, int group, int account, const AccountRecord& record) {
  return runAsOneTransaction(store.dataDirectory(), "update account", [&] {
    if (!validGroup(store, group) || !storable(record)) {
      return false;
    }
    store.selectGroup(group);
    store.setCurrentAccount(account);
    store.writeAccount(record);
    return readsBack(store, record);
  });
}

Outcome deleteAccounts(AccountStore& store, int group, std::vector<int> accounts) {
  const std::vector<int> leaving = ascendingAccounts(std::move(accounts));
  // The deletions and the compaction reach the disk together or not at all.
  return runAsOneTransaction(store.dataDirectory(), "delete accounts", [&] {
    if (!validGroup(store, group)) {
      return false;
    }
    store.selectGroup(group);
    const int remaining = remainingAfter(store, leaving);
    // Deleting renumbers nothing, so each number still names the same account until the compaction.
    for (auto account = leaving.rbegin(); account != leaving.rend(); ++account) {
      store.setCurrentAccount(*account);
      store.deleteAccount();
    }
    return compactAccounts(store, remaining).ok();
  });
}

Outcome moveAccounts(AccountStore& store, int source, std::vector<int> accounts, int target) {
  const std::vector<int> moving = ascendingAccounts(std::move(accounts));
  // Every record leaves the source and reaches the target together, with the compaction, or none
  // does.
  return runAsOneTransaction(store.dataDirectory(), "move accounts", [&] {
    if (!validGroup(store, source) || !validGroup(store, target)) {
      return false;
    }
    // Moving into the source would append to a group that still has the gaps of the records just
    // taken from it, writing over one of them.
    if (source == target) {
      return platform::fail(EINVAL);
    }
    store.selectGroup(source);
    const int remaining = remainingAfter(store, moving);
    for (const int account : moving) {
      store.selectGroup(source);
      store.setCurrentAccount(account);
      const AccountRecord record = store.readAccount();
      store.deleteAccount();
      store.selectGroup(target);
      store.addAccount(record);
    }
    store.selectGroup(source);
    return compactAccounts(store, remaining).ok();
  });
}

}  // namespace store
