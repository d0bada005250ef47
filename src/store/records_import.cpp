#include "store/records_import.h"

#include <cerrno>
#include <map>
#include <set>

#include "store/account_commands.h"
#include "platform/memory_privacy.h"
#include "store/record_rules.h"
#include "store/wiped_record.h"

namespace store {

namespace {

// The first group name or record of `groups` the rules refuse, as a failure naming it; success when
// there is none.
Outcome firstRefused(const std::vector<GroupOfRecords>& groups) {
  for (const GroupOfRecords& group : groups) {
    if (checkGroupName(group.name) != GroupNameProblem::None) {
      return Outcome::failure(EINVAL, "group name \"" + group.name + "\"");
    }
    for (const AccountRecord& record : group.records) {
      if (!checkStorableRecord(record).ok()) {
        return Outcome::failure(EINVAL, "record \"" + record.name + "\" of group \"" + group.name + "\"");
      }
    }
  }
  return Outcome::success();
}

}  // namespace

void wipeGroupsOfRecords(std::vector<GroupOfRecords>& groups) {
  for (GroupOfRecords& group : groups) {
    platform::wipe(group.name);
    for (AccountRecord& record : group.records) {
      wipeRecord(record);
    }
  }
  groups.clear();
}

Outcome addGroupsOfRecords(AccountStore& store, const std::vector<GroupOfRecords>& groups, AddedRecords* added) {
  if (Outcome refused = firstRefused(groups); !refused) {
    return refused;
  }
  AddedRecords count;
  Outcome outcome = runAsOneTransaction(store.dataDirectory(), "import", [&] {
    int groupCount = store.groupCount();
    std::map<Text, int> numbers;
    for (int n = groupCount; n >= 1; --n) {
      numbers[store.readGroupName(n)] = n;  // the lowest number of each name wins
    }
    std::set<int> reached;
    for (const GroupOfRecords& group : groups) {
      auto found = numbers.find(group.name);
      if (found == numbers.end()) {
        store.addGroup(group.name, groupCount);
        ++groupCount;
        if (store.readGroupName(groupCount) != group.name) {
          return Outcome::failure(EIO, "add group \"" + group.name + "\"");
        }
        found = numbers.emplace(group.name, groupCount).first;
        ++count.createdGroups;
      }
      store.selectGroup(found->second);
      reached.insert(found->second);
      // The rules passed, so each field is one the files hold; a write that fails anyway fails the
      // commit.
      for (const AccountRecord& record : group.records) {
        store.addAccount(record);
        ++count.addedRecords;
      }
    }
    count.groups = static_cast<int>(reached.size());
    return Outcome::success();
  });
  if (outcome && added != nullptr) {
    *added = count;
  }
  return outcome;
}

}  // namespace store
