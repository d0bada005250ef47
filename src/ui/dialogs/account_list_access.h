// AccountListAccess: what the dialogs may do with the main window's account list.
//
// The account panel implements it. The list shows one group, the one whose row the group list has
// selected: row r is account r + 1 of that group (a number the file holds no record for shows as a
// blank row). Selected rows are always reported in ascending order. The dialogs read the selection
// and have the list rebuilt through this interface instead of reaching into the main window.
#pragma once

#include <vector>

class AccountListAccess {
 public:
  virtual ~AccountListAccess() = default;

  // The lowest selected row, or -1 when no row is selected.
  virtual int lowestSelectedAccountRow() const = 0;
  // Every selected row, ascending.
  virtual std::vector<int> selectedAccountRows() const = 0;
  // Reads the shown group again and rebuilds the list from it; afterwards no row is selected.
  virtual void refillAccountList() = 0;
};
