// AccountListAccess: what the dialogs may do with the main window's account list.
//
// The account panel implements it. Row r of the list is account r + 1 of the store's current group;
// selected rows are always reported in ascending order. The dialogs read the selection and have the
// list rebuilt through this interface instead of reaching into the main window.
#pragma once

#include <vector>

class AccountListAccess {
 public:
  virtual ~AccountListAccess() = default;

  // The lowest selected row, or -1 when no row is selected.
  virtual int lowestSelectedAccountRow() const = 0;
  // Every selected row, ascending.
  virtual std::vector<int> selectedAccountRows() const = 0;
  // Rebuilds the list from the store's current group; afterwards no row is selected.
  virtual void refillAccountList() = 0;
};
