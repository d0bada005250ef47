// AccountListing: what the group panel needs of the account list: to list the accounts of the group
// it chose. The account panel implements it.
#pragma once

class AccountListing {
 public:
  virtual ~AccountListing() = default;

  // Lists the accounts of group `group` (1-based; 0 for none, which empties the list).
  virtual void showGroup(int group) = 0;
};
