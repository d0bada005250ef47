// GroupListAccess: what the dialogs may do with the main window's group list.
//
// The group panel implements it. Row r of the list is group r + 1; whenever a row is selected, the
// account list shows that row's group.
#pragma once

#include <QStringList>

class GroupListAccess {
 public:
  virtual ~GroupListAccess() = default;

  // The text of every row, top to bottom.
  virtual QStringList groupNames() const = 0;
  // The selected row, or -1 when none is selected.
  virtual int selectedGroupRow() const = 0;
  // Reads the groups again, rebuilds the list and selects row 0 when a group exists, which lists
  // group 1's accounts.
  virtual void refillGroupList() = 0;
  // Selects row `row` as a user's choice would: the account list shows that row's group, unless the
  // row was selected already. Nothing happens for a row that does not exist.
  virtual void setCurrentGroupRow(int row) = 0;
};
