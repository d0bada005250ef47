// Reading a data folder's records without moving anyone's cursor: one group, or every group, as the
// files hold them at one moment, with a failure that names the file when one cannot be read.
//
// Every walk that reads the records (the listings of the window and of quorvel-cli, the search index,
// the export) reads through these, so all of them see the same records: accounts 1 to the group's
// count, bounded by what its file holds (AccountStore::presentAccountCount), the numbers no section
// holds being gaps, not records. Re-keying, which rewrites each record where it stands, walks the
// same records through the cursor (rekey.h). A group file that exists but cannot be read fails the
// read with the system's error and `what` naming the file ("read data3.db"); nothing is returned for
// it then; so does a data folder that cannot be listed, `what` naming the folder. A group file
// missing inside the numbering reads as a group without name or records, as the files say.
//
// The texts are copies; the deciphered ones are wiped when the snapshot goes (or clear() is called).
// Inside an open file transaction the reads see the transaction's view.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/outcome.h"
#include "platform/text.h"
#include "store/account_record.h"
#include "store/account_store.h"

namespace store {

// Which fields a read deciphers. The fields not asked for stay empty: a listing needs no notes, and
// the search never holds a password.
enum class RecordFields {
  NameAndId,       // what the account list shows
  AllButPassword,  // what the search looks through
  All,             // export, viewing
};

struct RecordEntry {
  int account = 0;  // its number in the group, 1-based
  AccountRecord record;
};

struct GroupSnapshot {
  int number = 0;  // 1-based, as in the file's name
  Text name;
  // The numbers a listing shows, 1 … listed: the records below, and gaps between them.
  int listed = 0;
  // The records present, in the order of their numbers.
  std::vector<RecordEntry> records;
};

class FolderSnapshot {
 public:
  FolderSnapshot() = default;
  FolderSnapshot(FolderSnapshot&&) noexcept = default;
  FolderSnapshot& operator=(FolderSnapshot&&) noexcept;
  FolderSnapshot(const FolderSnapshot&) = delete;
  FolderSnapshot& operator=(const FolderSnapshot&) = delete;
  ~FolderSnapshot();

  // Wipes every text and drops the groups.
  void clear();

  std::vector<GroupSnapshot> groups;
};

// How many numbers a listing of a group shows: its stored count, bounded by the highest account
// section present and by maxWalkedGap numbers beyond the number of sections present (`sections`,
// ascending); 0 for a count below 1.
int listedAccounts(int storedCount, const std::vector<int>& sections);
// listedAccounts of `sectionCount` sections present, the highest numbered `highest`.
int listedAccounts(int storedCount, std::size_t sectionCount, int highest);

// Wipes the texts of `group` and empties it.
void wipeGroup(GroupSnapshot& group);

// Group `n` of `store`'s folder with the records a listing of it shows.
Outcome readGroup(const AccountStore& store, int n, RecordFields fields, GroupSnapshot& group);
// Every group in its order. On failure `snapshot` holds nothing.
Outcome readFolder(const AccountStore& store, RecordFields fields, FolderSnapshot& snapshot);
// The names of every group in its order (index 0 is group 1).
Outcome readGroupNames(const AccountStore& store, std::vector<Text>& names);
// The record of account `account` of group `group`, all five fields; ENOENT when the group's file
// holds no such account.
Outcome readRecord(const AccountStore& store, int group, int account, AccountRecord& record);

}  // namespace store
