#include "store/folder_snapshot.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/memory_privacy.h"
#include "profile/profile.h"
#include "store/decimal_text.h"
#include "store/group_file_keys.h"
#include "store/group_files.h"

namespace store {

namespace {

void wipeRecord(AccountRecord& record) {
  for (Text* field : {&record.name, &record.id, &record.password, &record.email, &record.info}) {
    platform::wipe(*field);
  }
}

AccountRecord recordOf(const profile::ProfileReading& file, const Text& section, const PasswordVault& vault,
                       RecordFields fields) {
  const auto deciphered = [&](const Text& key) { return vault.decryptText(file.value(section, key)); };
  AccountRecord record;
  record.name = file.value(section, nameKey);
  record.id = deciphered(idKey);
  if (fields != RecordFields::NameAndId) {
    record.email = deciphered(emailKey);
    record.info = deciphered(infoKey);
  }
  if (fields == RecordFields::All) {
    record.password = deciphered(passwordKey);
  }
  return record;
}

Outcome readGroupFile(const AccountStore& store, int n, profile::ProfileReading& file) {
  return profile::readProfile(store.groupPath(n), file);
}

}  // namespace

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
  group.listed = 0;
}

int listedAccounts(int storedCount, const std::vector<int>& sections) {
  if (storedCount <= 0 || sections.empty()) {
    return 0;
  }
  const long long reach = static_cast<long long>(sections.size()) + maxWalkedGap;
  return static_cast<int>(std::min<long long>({storedCount, sections.back(), reach}));
}

Outcome readGroup(const AccountStore& store, int n, RecordFields fields, GroupSnapshot& group) {
  wipeGroup(group);
  group.number = n;
  profile::ProfileReading file;
  if (Outcome read = readGroupFile(store, n, file); !read) {
    return read;
  }
  group.name = file.value(infoSection, groupNameKey);
  const std::vector<int> sections = file.numberedSections();
  group.listed = listedAccounts(parseDecimal(file.value(infoSection, countKey)), sections);
  for (const int account : sections) {
    if (account > group.listed) {
      break;
    }
    group.records.push_back({account, recordOf(file, decimalText(account), store.vault(), fields)});
  }
  return Outcome::success();
}

Outcome readFolder(const AccountStore& store, RecordFields fields, FolderSnapshot& snapshot) {
  snapshot.clear();
  int count = 0;
  if (Outcome counted = countGroupFiles(store.dataDirectory(), count); !counted) {
    return counted;
  }
  snapshot.groups.resize(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    if (Outcome read = readGroup(store, n, fields, snapshot.groups[static_cast<std::size_t>(n - 1)]); !read) {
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
  wipeRecord(record);
  profile::ProfileReading file;
  if (Outcome read = readGroupFile(store, group, file); !read) {
    return read;
  }
  const Text section = decimalText(account);
  if (group < 1 || group > store.groupCount() || !file.hasSection(section)) {
    return Outcome::failure(ENOENT, "account " + section + " of " + store.groupPath(group));
  }
  record = recordOf(file, section, store.vault(), RecordFields::All);
  return Outcome::success();
}

}  // namespace store
