#include "exchange/store_exchange.h"

#include <cerrno>
#include <map>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "profile/data_folder_names.h"
#include "store/account_commands.h"

namespace exchange {

ExchangeGroups readAllGroups(AccountStore& store) {
  ExchangeGroups groups;
  const int count = store.groupCount();
  groups.reserve(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    ExchangeGroup& group = groups.emplace_back();
    group.name = store.groupName(n);
    const int accounts = store.presentAccountCount();
    group.records.reserve(static_cast<std::size_t>(accounts));
    for (int k = 1; k <= accounts; ++k) {
      store.setCurrentAccount(k);
      // A number the count covers but no section holds is a gap of a damaged file, not a record.
      if (store.accountExists()) {
        group.records.push_back(store.readAccount());
      }
    }
  }
  return groups;
}

Outcome importGroups(AccountStore& store, const ExchangeGroups& groups, ImportCount* count) {
  ImportCount added;
  Outcome outcome = store::runAsOneTransaction(store.dataDirectory(), "import", [&] {
    int groupCount = store.groupCount();
    std::map<Text, int> numbers;
    for (int n = groupCount; n >= 1; --n) {
      numbers[store.readGroupName(n)] = n;  // the lowest number of each name wins
    }
    for (const ExchangeGroup& group : groups) {
      auto found = numbers.find(group.name);
      if (found == numbers.end()) {
        store.addGroup(group.name);
        ++groupCount;
        // A name the files cannot hold is refused by the write and shows here.
        if (store.groupCount() != groupCount || store.readGroupName(groupCount) != group.name) {
          return Outcome::failure(EINVAL, "group name");
        }
        found = numbers.emplace(group.name, groupCount).first;
        ++added.createdGroups;
      }
      store.selectGroup(found->second);
      for (const AccountRecord& record : group.records) {
        store.addAccount(record);
        // The name is the one field stored as it is given: read back, a name the files cannot hold
        // (or a write that failed) shows before the commit. The other fields are stored as value
        // texts, which hold any bytes.
        store.setCurrentAccount(store.accountCount());
        if (store.accountName() != record.name) {
          return Outcome::failure(EINVAL, "account name");
        }
        ++added.addedRecords;
      }
    }
    return Outcome::success();
  });
  if (outcome && count != nullptr) {
    *count = added;
  }
  return outcome;
}

Outcome writeExportFile(const Text& path, const std::string& bytes) {
  if (path.empty()) {
    return Outcome::failure(ENOENT, "export file");
  }
  Outcome written = platform::replaceFile(platform::normalizePath(path), bytes, profile::temporaryFileNames);
  if (!written) {
    written.what = "write " + path;
  }
  return written;
}

}  // namespace exchange
