// Adding whole groups of records to a data folder as one command: what an import from another
// password manager does once its file is read. Like every command of account_commands.h it is one
// file transaction that reaches the disk whole or leaves every file as it was.
//
// Each group's records go after the records of the first group of that name, which is created after
// the last group when there is none; nothing there is overwritten. What is added must pass the rules
// of record_rules.h first: every group name checkGroupName (so no blank name and none the files
// cannot hold), every record checkStorableRecord (its empty fields are kept as they come). A name or
// a record they refuse refuses the whole import with EINVAL before anything is written.
#pragma once

#include <vector>

#include "platform/outcome.h"
#include "platform/text.h"
#include "store/account_record.h"
#include "store/account_store.h"

namespace store {

// One group and its records, in the order they are to be listed.
struct GroupOfRecords {
  Text name;
  std::vector<AccountRecord> records;

  bool operator==(const GroupOfRecords&) const = default;
};

// Overwrites every name and field of `groups` (store::wipeRecord) and leaves it empty: for groups
// read from a file in clear once they are added, or once they are given up.
void wipeGroupsOfRecords(std::vector<GroupOfRecords>& groups);

// What an import did: the folder's groups it put records into or created (each counted once, however
// many groups of the file went into it), how many of those it created, and the records it added.
struct AddedRecords {
  int groups = 0;
  int createdGroups = 0;
  int addedRecords = 0;
};

// Adds the records of `groups` to `store`'s folder in one file transaction, as above. A group name
// or record the rules refuse fails with EINVAL and `what` naming it; a failed write or commit with
// its error. On failure nothing is written. `added`, when given, is set on success only. The cursor
// is left on the last group written to.
Outcome addGroupsOfRecords(AccountStore& store, const std::vector<GroupOfRecords>& groups,
                           AddedRecords* added = nullptr);

}  // namespace store
