#include "store/account_commands.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "store/decimal_text.h"
#include "store/group_file_keys.h"
#include "store/record_rules.h"
#include "store/wiped_record.h"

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
Outcome acceptableGroupName(const Text& name) {
  return checkGroupName(name) == GroupNameProblem::None ? Outcome::success() : Outcome::failure(EINVAL, "group name");
}

// Whether group `n` of `store` is named `name`, as its file says (inside a transaction, as the
// transaction sees it).
bool named(const AccountStore& store, int n, const Text& name) {
  return store.readGroupName(n) == name;
}

// A name another group than `group` (0: any group) already bears fails with EEXIST. Group `group`
// keeping the name it has is no clash, so that a folder an older copy left with two groups of one
// name can still write the name of either back.
Outcome unclaimedGroupName(const AccountStore& store, const Text& name, int group) {
  const bool kept = group != 0 && named(store, group, name);
  return !kept && groupNameTaken(store, name, group) ? Outcome::failure(EEXIST, "group name") : Outcome::success();
}

// A record a file cannot keep fails with EINVAL.
Outcome storable(const AccountRecord& record) {
  return checkStorableRecord(record).ok() ? Outcome::success() : Outcome::failure(EINVAL, "record");
}

Outcome validGroup(const AccountStore& store, int group) {
  return group >= 1 && group <= store.groupCount() ? Outcome::success()
                                                   : Outcome::failure(ENOENT, "group " + decimalText(group));
}

// Whether the current account reads back as `record`: a field the files could not hold, or a write
// that failed, shows here before the commit.
Outcome readsBack(const AccountStore& store, const AccountRecord& record) {
  WipedRecord read;
  read.record = store.readAccount();
  return read.record == record ? Outcome::success() : Outcome::failure(EIO, "read back " + store.groupFile());
}

}  // namespace

Outcome runAsOneTransaction(const Text& dataDirectory, const Text& what, const std::function<Outcome()>& change) {
  profile::FileTransaction transaction(dataDirectory);
  if (Outcome changed = change(); !changed) {
    // Thrown away with the transaction: nothing the change wrote reaches the disk. A write the files
    // refused says more than the check that then failed.
    Outcome refused = transaction.firstFailure();
    Outcome failure = refused ? std::move(changed) : std::move(refused);
    failure.what = what + ": " + failure.what;
    return failure;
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
      return Outcome::success();
    }
    // The walk goes over the account sections present when it begins, in ascending order: each is
    // renamed down by the gaps below it, where it stands, every key and byte going with it, and a
    // record moved holds all five keys, as if it had been written afresh (one it lacks is added
    // empty). It thus ends at the highest of them, however high the count or a section's number,
    // and a section is never written over. The profile engine does the walk in one look at the file.
    std::vector<int> moved;
    if (!store.groupFile().empty()) {
      if (Outcome renumbered = profile::renumberSections(store.groupFile(), expected,
                                                         {nameKey, idKey, passwordKey, emailKey, infoKey}, &moved);
          !renumbered) {
        return renumbered;
      }
    }
    if (!moved.empty()) {
      store.setCurrentAccount(moved.back());
    }
    // Setting the count also tells AccountStore::writeCount() that the group file changed.
    store.setAccountCount(expected);
    return Outcome::success();
  });
}

Outcome addGroup(AccountStore& store, const Text& name) {
  const int count = store.groupCount();
  return runAsOneTransaction(store.dataDirectory(), "add group", [&] {
    if (Outcome acceptable = acceptableGroupName(name); !acceptable) {
      return acceptable;
    }
    if (Outcome unclaimed = unclaimedGroupName(store, name, 0); !unclaimed) {
      return unclaimed;
    }
    store.addGroup(name);
    return store.groupCount() == count + 1 && store.readGroupName(count + 1) == name
               ? Outcome::success()
               : Outcome::failure(EIO, "read back " + store.groupFile());
  });
}

bool groupNameTaken(const AccountStore& store, const Text& name, int group) {
  for (int n = 1; n <= store.groupCount(); ++n) {
    if (n != group && named(store, n, name)) {
      return true;
    }
  }
  return false;
}

Text firstFreeGroupName(const AccountStore& store, const Text& prefix) {
  // At most groupCount() names can be taken, so one of count + 1 … 2 × count + 1 is free.
  for (int n = store.groupCount() + 1;; ++n) {
    Text name = prefix + std::to_string(n);
    if (!groupNameTaken(store, name)) {
      return name;
    }
  }
}

Outcome renameGroup(AccountStore& store, int group, const Text& name) {
  return runAsOneTransaction(store.dataDirectory(), "rename group", [&] {
    if (Outcome valid = validGroup(store, group); !valid) {
      return valid;
    }
    // A blank name would leave a row nobody can read or choose, and a name another group has a row
    // nobody can tell from that one's; the old name stays.
    if (Outcome acceptable = acceptableGroupName(name); !acceptable) {
      return acceptable;
    }
    if (Outcome unclaimed = unclaimedGroupName(store, name, group); !unclaimed) {
      return unclaimed;
    }
    store.selectGroup(group);
    store.renameGroup(name);
    return Outcome::success();
  });
}

Outcome deleteGroup(AccountStore& store, int group) {
  // A deletion or rename of the renumbering that fails (a file missing from the numbering) fails
  // the commit: the groups stay as they were.
  return runAsOneTransaction(store.dataDirectory(), "delete group", [&] {
    if (Outcome valid = validGroup(store, group); !valid) {
      return valid;
    }
    store.deleteGroup(group);
    return Outcome::success();
  });
}

Outcome addAccount(AccountStore& store, int group, const AccountRecord& record, int* added) {
  int number = 0;
  Outcome outcome = runAsOneTransaction(store.dataDirectory(), "add account", [&] {
    if (Outcome valid = validGroup(store, group); !valid) {
      return valid;
    }
    if (Outcome kept = storable(record); !kept) {
      return kept;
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
    if (Outcome valid = validGroup(store, group); !valid) {
      return valid;
    }
    if (Outcome kept = storable(record); !kept) {
      return kept;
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
    if (Outcome valid = validGroup(store, group); !valid) {
      return valid;
    }
    store.selectGroup(group);
    const int remaining = remainingAfter(store, leaving);
    // Deleting renumbers nothing, so each number still names the same account until the compaction.
    for (auto account = leaving.rbegin(); account != leaving.rend(); ++account) {
      store.setCurrentAccount(*account);
      store.deleteAccount();
    }
    return compactAccounts(store, remaining);
  });
}

Outcome moveAccounts(AccountStore& store, int source, std::vector<int> accounts, int target) {
  const std::vector<int> moving = ascendingAccounts(std::move(accounts));
  // Every record leaves the source and reaches the target together, with the compaction, or none
  // does.
  return runAsOneTransaction(store.dataDirectory(), "move accounts", [&] {
    if (Outcome valid = validGroup(store, source); !valid) {
      return valid;
    }
    if (Outcome valid = validGroup(store, target); !valid) {
      return valid;
    }
    // Moving into the source would append to a group that still has the gaps of the records just
    // taken from it, writing over one of them.
    if (source == target) {
      return Outcome::failure(EINVAL, "move into group " + decimalText(source) + " itself");
    }
    store.selectGroup(source);
    const int remaining = remainingAfter(store, moving);
    for (const int account : moving) {
      store.selectGroup(source);
      store.setCurrentAccount(account);
      WipedRecord moved;
      moved.record = store.readAccount();
      store.deleteAccount();
      store.selectGroup(target);
      store.addAccount(moved.record);
    }
    store.selectGroup(source);
    return compactAccounts(store, remaining);
  });
}

}  // namespace store
