// The commands that change groups and accounts, each one all-or-nothing change of the data folder:
// it runs in one file transaction on the store's data folder and either reaches the disk whole or
// leaves every file as it was, saying why. The panels, the dialogs, the tests and the benchmarks all
// change data through these functions.
//
// Group and account numbers are 1-based, as in the files. Each command leaves the store's cursor on
// the group it names (the source group for a move). Call them outside any open transaction: inside
// one they would join it, and its commit, not theirs, would decide.
#pragma once

#include <functional>
#include <vector>

#include "platform/outcome.h"
#include "platform/text.h"
#include "store/account_record.h"
#include "store/account_store.h"

namespace store {

// Runs `change` inside one file transaction on `dataDirectory` and commits it when `change`
// succeeds. A failure from `change` (a check that failed) throws every write away and is given back,
// unless a write inside the transaction failed first: that one tells more. Every failure's `what`
// begins with `what` ("add group: …"). `change` must show no window, so that no other handler runs
// while the transaction is open.
Outcome runAsOneTransaction(const Text& dataDirectory, const Text& what, const std::function<Outcome()>& change);

// Renumbers the records of the current group to 1 … expected, keeping their order, and sets the
// count to expected. Only missing sections are gaps: a record is never written over, whatever its
// name reads. The walk ends once it has found `expected` records, or at the highest account section
// the file held when it began, so it always ends. Joins an open transaction.
Outcome compactAccounts(AccountStore& store, int expected);

// Adds a group named "name" after the last one. A name the group-name rule of record_rules.h refuses
// (blank, or one the files cannot hold) is refused with EINVAL, here and by renameGroup; a name
// another group bears already with EEXIST: two rows of one name could not be told apart.
Outcome addGroup(AccountStore& store, const Text& name);
// Whether a group other than group `group` (0: any group) bears the name `name`, as the files say;
// the letters are compared byte for byte, so "Mail" and "MAIL" are two names.
bool groupNameTaken(const AccountStore& store, const Text& name, int group = 0);
// `prefix` followed by the decimal digits of the first number from groupCount() + 1 up that makes a
// name no group has: the name of a group added without one ("分组3" beside two groups, "分组4" when a
// group is named 分组3 already).
Text firstFreeGroupName(const AccountStore& store, const Text& prefix);
// Gives group `group` the name `name`. A name another group bears already is refused with EEXIST;
// the name the group has is always accepted again (older copies let two groups share one, and a
// folder they left so keeps working).
Outcome renameGroup(AccountStore& store, int group, const Text& name);
// Deletes group `group` with all its accounts; the later groups move down by one number. The cursor
// is left on the group that now has the number (or on the last group, or on none).
Outcome deleteGroup(AccountStore& store, int group);

// Adds `record` after the accounts of group `group`; `added` (when given) receives its number. The
// record is read back before the commit: a field the files cannot hold is refused (EINVAL), by the
// rule of record_rules.h (checkStorableRecord) and by the read-back.
Outcome addAccount(AccountStore& store, int group, const AccountRecord& record, int* added = nullptr);
// Writes `record` over account `account` of group `group`, read back before the commit as above.
Outcome updateAccount(AccountStore& store, int group, int account, const AccountRecord& record);
// Deletes the given accounts of group `group` (in any order, repeats ignored) and closes the gaps,
// so the group's remaining accounts are numbered 1 … n again in their old order.
Outcome deleteAccounts(AccountStore& store, int group, std::vector<int> accounts);
// Moves the given accounts of group `source`, in ascending order, to the end of group `target`, and
// closes the gaps in the source. The target must be another existing group (EINVAL otherwise).
Outcome moveAccounts(AccountStore& store, int source, std::vector<int> accounts, int target);

}  // namespace store
