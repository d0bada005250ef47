/*
 * Reads group files into snapshots. readFolder counts the group files and calls readGroup for each
 * number. readGroup parses one file, bounds its listing with listedAccounts, and fills one
 * RecordEntry per section in range through readFields, which deciphers through the store's vault
 * only the fields asked for. readRecord reads one account's full record, and readGroupNames reads
 * every file in a single readProfiles call and keeps only the names. Each reader wipes its output
 * before filling it, and FolderSnapshot wipes its groups on clear, on move assignment and on
 * destruction.
 */
#include "store/folder_snapshot.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <string_view>
#include <utility>

#include "platform/memory_privacy.h"
#include "profile/profile.h"
#include "store/decimal_text.h"
#include "store/group_file_keys.h"
#include "store/group_files.h"
#include "store/wiped_record.h"

namespace store {

namespace {

// Reads into `record` the fields of section `section` that `fields` asks for, the section looked up
// once and each protected field deciphered from the bytes the file holds; the other fields are left
// as they are.
void readFields(const profile::ProfileReading& file, std::string_view section, const PasswordVault& vault,
                RecordFields fields, AccountRecord& record) {
  // Each choice of fields reads a prefix of these.
  const std::array<std::string_view, 5> keys = {nameKey, idKey, emailKey, infoKey, passwordKey};
  // The number of keys read: NameAndId reads 2 (name, id), AllButPassword reads 4, All reads 5.
  const std::size_t read = fields == RecordFields::NameAndId ? 2 : fields == RecordFields::AllButPassword ? 4 : 5;
  std::array<std::string_view, 5> stored;
  file.values(section, std::span(keys).first(read), std::span(stored).first(read));
  // The record's name is stored as plain text. Every other field goes through the vault's
  // decryptText.
  record.name = stored[0];
  record.id = vault.decryptText(stored[1]);
  if (read > 2) {
    record.email = vault.decryptText(stored[2]);
    record.info = vault.decryptText(stored[3]);
  }
  if (read > 4) {
    record.password = vault.decryptText(stored[4]);
  }
}

Outcome readGroupFile(const AccountStore& store, int n, profile::ProfileReading& file) {
  return profile::readProfile(store.groupPath(n), file);
}

}  // namespace

// Clearing first wipes this snapshot's deciphered texts instead of merely freeing them. The self
// check stops a self-move from wiping its own data.
FolderSnapshot& FolderSnapshot::operator=(FolderSnapshot&& other) noexcept {
  if (this != &other) {
    clear();
    groups = std::move(other.groups);
  }
  return *this;
}

FolderSnapshot::~FolderSnapshot() {
  clear();
}

void FolderSnapshot::clear() {
  for (GroupSnapshot& group : groups) {
    wipeGroup(group);
  }
  groups.clear();
}

void wipeGroup(GroupSnapshot& group) {
  platform::wipe(group.name);
  for (RecordEntry& entry : group.records) {
    wipeRecord(entry.record);
  }
  group.records.clear();
  // Reset so that an emptied group lists no numbers.
  group.listed = 0;
}

int listedAccounts(int storedCount, const std::vector<int>& sections) {
  // `sections` is ascending, so its last element is the highest account section present.
  return listedAccounts(storedCount, sections.size(), sections.empty() ? 0 : sections.back());
}

int listedAccounts(int storedCount, std::size_t sectionCount, int highest) {
  if (storedCount <= 0 || sectionCount == 0) {
    return 0;
  }
  // Computed in long long so that adding maxWalkedGap to a large section count cannot overflow
  // int.
  const long long reach = static_cast<long long>(sectionCount) + maxWalkedGap;
  // A stored count of 10 with sections 1, 2 and 7 lists at most 7 numbers, and fewer when 3 +
  // maxWalkedGap is smaller.
  return static_cast<int>(std::min<long long>({storedCount, highest, reach}));
}

Outcome readGroup(const AccountStore& store, int n, RecordFields fields, GroupSnapshot& group) {
  // Wiped first so that a reused GroupSnapshot never mixes old records with the new ones.
  wipeGroup(group);
  group.number = n;
  profile::ProfileReading file;
  if (Outcome read = readGroupFile(store, n, file); !read) {
    return read;
  }
  group.name = file.value(infoSection, groupNameKey);
  const std::vector<int> sections = file.numberedSections();
  group.listed = listedAccounts(parseDecimal(file.value(infoSection, countKey)), sections);
  // Keeps only sections numbered at or below `listed`: sections 1, 2 and 7 with listed 5 give
  // records 1 and 2.
  const auto listedEnd = std::upper_bound(sections.begin(), sections.end(), group.listed);
  // Room for every record at once: a vector that grows moves its records, and the memory it gives
  // back would keep the short deciphered fields it held.
  group.records.reserve(static_cast<std::size_t>(listedEnd - sections.begin()));
  for (auto account = sections.begin(); account != listedEnd; ++account) {
    RecordEntry& entry = group.records.emplace_back();
    entry.account = *account;
    // The section name is the account number written in decimal, as the group file's layout
    // requires.
    readFields(file, decimalText(*account), store.vault(), fields, entry.record);
  }
  return Outcome::success();
}

Outcome readFolder(const AccountStore& store, RecordFields fields, FolderSnapshot& snapshot) {
  snapshot.clear();
  int count = 0;
  if (Outcome counted = countGroupFiles(store.dataDirectory(), count); !counted) {
    return counted;
  }
  // One slot is made per group up front, and each readGroup fills its slot in place; group n goes
  // to index n - 1.
  snapshot.groups.resize(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    if (Outcome read = readGroup(store, n, fields, snapshot.groups[static_cast<std::size_t>(n - 1)]); !read) {
      // Groups already read are wiped, so a failed read leaves nothing behind.
      snapshot.clear();
      return read;
    }
  }
  return Outcome::success();
}

Outcome readGroupNames(const AccountStore& store, std::vector<Text>& names) {
  names.clear();
  int count = 0;
  if (Outcome counted = countGroupFiles(store.dataDirectory(), count); !counted) {
    return counted;
  }
  // Read together, so that a sealed folder's files are opened ahead of their parsing.
  std::vector<Text> paths;
  paths.reserve(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    paths.push_back(store.groupPath(n));
  }
  std::vector<profile::ProfileReading> files;
  // A single unreadable file fails the whole call.
  if (Outcome read = profile::readProfiles(paths, files); !read) {
    return read;
  }
  names.reserve(files.size());
  for (const profile::ProfileReading& file : files) {
    names.push_back(file.value(infoSection, groupNameKey));
  }
  return Outcome::success();
}

Outcome readRecord(const AccountStore& store, int group, int account, AccountRecord& record) {
  // Wiped first, so a failure leaves no field from an earlier read.
  wipeRecord(record);
  profile::ProfileReading file;
  if (Outcome read = readGroupFile(store, group, file); !read) {
    return read;
  }
  const Text section = decimalText(account);
  // An out-of-range group and an absent section both give ENOENT: account 4 of a file holding
  // sections 1 to 3 is not found.
  if (group < 1 || group > store.groupCount() || !file.hasSection(section)) {
    return Outcome::failure(ENOENT, "account " + section + " of " + store.groupPath(group));
  }
  readFields(file, section, store.vault(), RecordFields::All, record);
  return Outcome::success();
}

}  // namespace store
