#include "store/account_store.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/data_folder_names.h"
#include "profile/file_operations.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "store/decimal_text.h"
#include "store/folder_snapshot.h"
#include "store/group_file_keys.h"
#include "store/group_files.h"

namespace {

std::atomic<std::uint64_t> g_writes{0};

// Every change the cursor makes to a group file passes through here, and is counted. Outside a file
// transaction nobody would learn that it failed, and a crash could leave it half made: it is a
// programming error, caught here in debug builds.
void countWrite() {
  assert(profile::inFileTransaction() && "a cursor write outside a file transaction");
  g_writes.fetch_add(1, std::memory_order_relaxed);
}

// The cursor's writes run inside the transaction of the command that makes them: a write that fails
// is recorded there and fails the commit, which the command reports. Nothing is left to do here but
// to count it.
void recordedByTransaction(const Outcome& written) {
  countWrite();
  static_cast<void>(written);
}

// The five fields of a record in the order of their keys in a record's section: the mask bit that
// chooses each, its key, where the record keeps it, and whether it is stored enciphered.
struct StoredField {
  unsigned field;
  const Text* key;
  Text AccountRecord::*member;
  bool enciphered;
};
const std::array<StoredField, 5> storedFields = {{
    {AccountStore::nameField, &store::nameKey, &AccountRecord::name, false},
    {AccountStore::idField, &store::idKey, &AccountRecord::id, true},
    {AccountStore::passwordField, &store::passwordKey, &AccountRecord::password, true},
    {AccountStore::emailField, &store::emailKey, &AccountRecord::email, true},
    {AccountStore::infoField, &store::infoKey, &AccountRecord::info, true},
}};

}  // namespace

AccountStore::AccountStore(Text dataDirectory, PasswordVault& vault)
    : dataDirectory_(std::move(dataDirectory)), vault_(vault) {}

AccountStore::AccountStore(const AccountStore&) = default;

AccountStore::~AccountStore() = default;

std::uint64_t AccountStore::writeCount() {
  return g_writes.load(std::memory_order_relaxed);
}

Text AccountStore::groupPath(int n) const {
  return profile::groupPathIn(dataDirectory_, n);
}

void AccountStore::setCurrentAccount(int k) {
  accountNumber_ = k;
}

int AccountStore::currentAccount() const {
  return accountNumber_;
}

void AccountStore::selectGroup(int n) {
  groupFile_ = groupPath(n);
  groupNumber_ = n;
}

void AccountStore::deselectGroup() {
  groupFile_.clear();
  groupNumber_ = 0;
}

int AccountStore::currentGroup() const {
  return groupNumber_ >= 1 && groupNumber_ <= groupCount() ? groupNumber_ : 0;
}

int AccountStore::groupCount() const {
  // A data folder that cannot be listed shows no groups to the cursor; the reads of
  // folder_snapshot.h, which must tell, count through countGroupFiles() themselves.
  int count = 0;
  static_cast<void>(store::countGroupFiles(dataDirectory_, count));
  return count;
}

Text AccountStore::groupName(int n) {
  selectGroup(n);
  return readGroupName(n);
}

Text AccountStore::readGroupName(int n) const {
  return profile::readValue(groupPath(n), store::infoSection, store::groupNameKey);
}

void AccountStore::addGroup(const Text& name) {
  addGroup(name, groupCount());
}

void AccountStore::addGroup(const Text& name, int count) {
  selectGroup(count + 1);
  recordedByTransaction(profile::writeValue(groupFile_, store::infoSection, store::groupNameKey, name));
}

void AccountStore::renameGroup(const Text& name) {
  // Before any group is selected there is no file to write to.
  if (!groupFile_.empty()) {
    recordedByTransaction(profile::writeValue(groupFile_, store::infoSection, store::groupNameKey, name));
  }
}

void AccountStore::deleteGroup(int n) {
  const int count = groupCount();
  if (n < 1 || n > count) {
    return;
  }
  selectGroup(n);
  recordedByTransaction(profile::deleteFile(groupFile_));
  // Each later file moves into the number freed by the step before. A rename never replaces a file,
  // so when the deletion failed every rename fails too and the files stay as they were.
  for (int number = n; number < count; ++number) {
    recordedByTransaction(profile::renameNoReplace(groupPath(number + 1), groupPath(number)));
    selectGroup(number);
  }
}

int AccountStore::accountCount() const {
  return store::parseDecimal(profile::readValue(groupFile_, store::infoSection, store::countKey));
}

int AccountStore::presentAccountCount() const {
  return presentAccountCount(profile::numberedSectionsExtent(groupFile_));
}

int AccountStore::presentAccountCount(const profile::NumberedSectionsExtent& sections) const {
  const int stored = accountCount();
  return stored <= 0 ? 0 : store::listedAccounts(stored, sections.count, sections.highest);
}

void AccountStore::setAccountCount(int k) {
  if (!groupFile_.empty()) {
    recordedByTransaction(profile::writeValue(groupFile_, store::infoSection, store::countKey, store::decimalText(k)));
  }
}

void AccountStore::addAccount(const Text& name, const Text& id, const Text& password, const Text& email,
                              const Text& info) {
  addAccount(AccountRecord{name, id, password, email, info});
}

void AccountStore::addAccount(const AccountRecord& record) {
  if (groupFile_.empty()) {
    return;
  }
  // The new record follows the rows a listing shows. A damaged count must neither put it where no
  // listing finds it (a negative count, one far above the records) nor write it over a record that
  // the count hides (a count below the records): then it goes above the highest record, and the
  // count takes in the hidden ones. 64-bit sums: a count of the largest int still names a section.
  const profile::NumberedSectionsExtent sections = profile::numberedSectionsExtent(groupFile_);
  long long next = static_cast<long long>(presentAccountCount(sections)) + 1;
  // No section is numbered above the highest.
  if (next <= sections.highest && profile::sectionExists(groupFile_, store::decimalText(next))) {
    next = static_cast<long long>(sections.highest) + 1;
  }
  const Text section = store::decimalText(next);
  writeFields(section, record, allFields);
  recordedByTransaction(profile::writeValue(groupFile_, store::infoSection, store::countKey, section));
}

void AccountStore::deleteAccount() {
  if (groupFile_.empty()) {
    return;
  }
  const int count = accountCount();
  setAccountCount(count >= 1 ? count - 1 : 0);
  removeAccountSection();
}

void AccountStore::removeAccountSection() {
  if (!groupFile_.empty()) {
    recordedByTransaction(profile::deleteSection(groupFile_, store::decimalText(accountNumber_)));
  }
}

void AccountStore::writeAccount(const AccountRecord& record, unsigned fields) {
  if (!groupFile_.empty()) {
    writeFields(store::decimalText(accountNumber_), record, fields);
  }
}

void AccountStore::writeFields(const Text& section, const AccountRecord& record, unsigned fields) {
  std::array<std::string_view, storedFields.size()> keys;
  std::array<std::string_view, storedFields.size()> values;
  // The enciphered values, which are no secret.
  std::array<Text, storedFields.size()> enciphered;
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < storedFields.size(); ++i) {
    const StoredField& stored = storedFields[i];
    if ((fields & stored.field) == 0) {
      continue;
    }
    keys[chosen] = *stored.key;
    if (stored.enciphered) {
      enciphered[i] = vault_.encryptText(record.*stored.member);
      values[chosen] = enciphered[i];
    } else {
      values[chosen] = record.*stored.member;
    }
    ++chosen;
  }
  if (chosen > 0) {
    recordedByTransaction(
        profile::writeValues(groupFile_, section, std::span(keys).first(chosen), std::span(values).first(chosen)));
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

AccountRecord AccountStore::readAccount(unsigned fields) const {
  AccountRecord record;
  std::array<std::string_view, storedFields.size()> keys;
  // The stored values, which are no secret: the protected ones are still enciphered.
  std::array<Text, storedFields.size()> stored;
  std::size_t chosen = 0;
  for (const StoredField& field : storedFields) {
    if ((fields & field.field) != 0) {
      keys[chosen++] = *field.key;
    }
  }
  profile::readValues(groupFile_, store::decimalText(accountNumber_), std::span(keys).first(chosen),
                      std::span(stored).first(chosen));
  chosen = 0;
  for (const StoredField& field : storedFields) {
    if ((fields & field.field) != 0) {
      Text& value = stored[chosen++];
      record.*field.member = field.enciphered ? vault_.decryptText(value) : std::move(value);
    }
  }
  return record;
}

bool AccountStore::accountExists() const {
  return !groupFile_.empty() && profile::sectionExists(groupFile_, store::decimalText(accountNumber_));
}

void AccountStore::moveAccount(int to) {
  if (groupFile_.empty() || to == accountNumber_) {
    return;
  }
  // The section is renamed where it stands: every key and byte of the record goes with it, and a
  // record already at `to` is never written over (the rename is refused, and fails the commit).
  const Text target = store::decimalText(to);
  countWrite();
  if (!profile::renameSection(groupFile_, store::decimalText(accountNumber_), target).ok()) {
    return;
  }
  // A moved record holds all five keys, as if it had been written afresh: a missing one is added
  // empty (writing the empty text over an empty value changes nothing).
  for (const Text* key : {&store::nameKey, &store::idKey, &store::passwordKey, &store::emailKey, &store::infoKey}) {
    if (profile::readValue(groupFile_, target, *key).empty()) {
      recordedByTransaction(profile::writeValue(groupFile_, target, *key, Text()));
    }
  }
  const int count = accountCount();
  setAccountCount(count >= 1 ? count - 1 : 0);
  setCurrentAccount(to);
}
