#include "store/account_store.h"

#include <algorithm>
#include <vector>

#include <utility>

#include "platform/file_system.h"
#include "profile/profile.h"
#include "store/decimal_text.h"
#include "store/group_file_keys.h"

AccountStore::AccountStore(Text dataDirectory, PasswordVault& vault)
    : dataDirectory_(std::move(dataDirectory)), vault_(vault) {}

AccountStore::AccountStore(const AccountStore&) = default;

AccountStore::~AccountStore() = default;

Text AccountStore::groupPath(int n) const {
  return dataDirectory_ + "data" + store::decimalText(n) + ".db";
}

void AccountStore::setCurrentAccount(int k) {
  accountNumber_ = k;
}

int AccountStore::currentAccount() const {
  return accountNumber_;
}

void AccountStore::selectGroup(int n) {
  groupFile_ = groupPath(n);
}

void AccountStore::deselectGroup() {
  groupFile_.clear();
}

int AccountStore::groupCount() const {
  return platform::countGroupFiles(dataDirectory_);
}

Text AccountStore::groupName(int n) {
  selectGroup(n);
  return profile::readValue(groupFile_, store::infoSection, store::groupNameKey);
}

void AccountStore::addGroup(const Text& name) {
  selectGroup(groupCount() + 1);
  profile::writeValue(groupFile_, store::infoSection, store::groupNameKey, name);
}

void AccountStore::renameGroup(const Text& name) {
  // Before any group is selected there is no file to write to.
  if (!groupFile_.empty()) {
    profile::writeValue(groupFile_, store::infoSection, store::groupNameKey, name);
  }
}

void AccountStore::deleteGroup(int n) {
  const int count = groupCount();
  if (n < 1 || n > count) {
    return;
  }
  selectGroup(n);
  platform::deleteFile(groupFile_);
  // Each later file moves into the number freed by the step before. A rename never replaces a file,
  // so when the deletion failed every rename fails too and the files stay as they were.
  for (int number = n; number < count; ++number) {
    platform::renameNoReplace(groupPath(number + 1), groupPath(number));
    selectGroup(number);
  }
}

int AccountStore::accountCount() const {
  return store::parseDecimal(profile::readValue(groupFile_, store::infoSection, store::countKey));
}

int AccountStore::presentAccountCount() const {
  const int stored = accountCount();
  if (stored <= 0) {
    return 0;
  }
  const std::vector<int> present = profile::numberedSections(groupFile_);
  if (present.empty()) {
    return 0;
  }
  const long long reach = static_cast<long long>(present.size()) + maxWalkedGap;
  return static_cast<int>(std::min<long long>({stored, present.back(), reach}));
}

void AccountStore::setAccountCount(int k) {
  if (!groupFile_.empty()) {
    profile::writeValue(groupFile_, store::infoSection, store::countKey, store::decimalText(k));
  }
}

void AccountStore::addAccount(const Text& name, const Text& id, const Text& password, const Text& email,
                              const Text& info) {
  if (groupFile_.empty()) {
    return;
  }
  // The new record follows the rows a listing shows. A damaged count must neither put it where no
  // listing finds it (a negative count, one far above the records) nor write it over a record that
  // the count hides (a count below the records): then it goes above the highest record, and the
  // count takes in the hidden ones. 64-bit sums: a count of the largest int still names a section.
  long long next = static_cast<long long>(presentAccountCount()) + 1;
  if (profile::sectionExists(groupFile_, store::decimalText(next))) {
    next = static_cast<long long>(profile::highestNumberedSection(groupFile_)) + 1;
  }
  const Text section = store::decimalText(next);
  profile::writeValue(groupFile_, section, store::nameKey, name);
  profile::writeValue(groupFile_, section, store::idKey, vault_.encryptText(id));
  profile::writeValue(groupFile_, section, store::passwordKey, vault_.encryptText(password));
  profile::writeValue(groupFile_, section, store::emailKey, vault_.encryptText(email));
  profile::writeValue(groupFile_, section, store::infoKey, vault_.encryptText(info));
  profile::writeValue(groupFile_, store::infoSection, store::countKey, section);
}

void AccountStore::deleteAccount() {
  if (groupFile_.empty()) {
    return;
  }
  const int count = accountCount();
  setAccountCount(count >= 1 ? count - 1 : 0);
  profile::deleteSection(groupFile_, store::decimalText(accountNumber_));
}

void AccountStore::updateAccount(const Text& name, bool writeName, const Text& id, bool writeId, const Text& password,
                                 bool writePassword, const Text& email, bool writeEmail, const Text& info,
                                 bool writeInfo) {
  if (groupFile_.empty()) {
    return;
  }
  const Text section = store::decimalText(accountNumber_);
  if (writeName) {
    profile::writeValue(groupFile_, section, store::nameKey, name);
  }
  if (writeId) {
    profile::writeValue(groupFile_, section, store::idKey, vault_.encryptText(id));
  }
  if (writePassword) {
    profile::writeValue(groupFile_, section, store::passwordKey, vault_.encryptText(password));
  }
  if (writeEmail) {
    profile::writeValue(groupFile_, section, store::emailKey, vault_.encryptText(email));
  }
  if (writeInfo) {
    profile::writeValue(groupFile_, section, store::infoKey, vault_.encryptText(info));
  }
}

Text AccountStore::accountName() const {
  return profile::readValue(groupFile_, store::decimalText(accountNumber_), store::nameKey);
}

Text AccountStore::accountId() const {
  return vault_.decryptText(profile::readValue(groupFile_, store::decimalText(accountNumber_), store::idKey));
}

Text AccountStore::accountPassword() const {
  return vault_.decryptText(profile::readValue(groupFile_, store::decimalText(accountNumber_), store::passwordKey));
}

Text AccountStore::accountEmail() const {
  return vault_.decryptText(profile::readValue(groupFile_, store::decimalText(accountNumber_), store::emailKey));
}

Text AccountStore::accountInfo() const {
  return vault_.decryptText(profile::readValue(groupFile_, store::decimalText(accountNumber_), store::infoKey));
}
