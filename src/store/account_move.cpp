// The members of AccountStore that compactAccounts works with: whether an account section holds a
// record, and moving a record to another number.
#include <array>

#include "profile/profile.h"
#include "store/account_store.h"
#include "store/decimal_text.h"
#include "store/group_file_keys.h"

namespace {

const std::array<const Text*, 5> recordKeys = {&store::nameKey, &store::idKey, &store::passwordKey, &store::emailKey,
                                               &store::infoKey};

}  // namespace

bool AccountStore::accountExists() const {
  return !groupFile_.empty() && profile::sectionExists(groupFile_, store::decimalText(accountNumber_));
}

void AccountStore::moveAccount(int to) {
  if (groupFile_.empty() || to == accountNumber_) {
    return;
  }
  // Copied first and deleted second, so that a failure in between leaves the record twice, not never.
  const Text from = store::decimalText(accountNumber_);
  const Text target = store::decimalText(to);
  for (const Text* key : recordKeys) {
    profile::writeValue(groupFile_, target, *key, profile::readValue(groupFile_, from, *key));
  }
  deleteAccount();
  setCurrentAccount(to);
}
