// GroupListAccess: what the dialogs may do with the main window's group list.
//
// The group panel implements it. Row r of the list is group r + 1; whenever a row is selected, the
// store's current group is that row's group. NoGroupList stands in where no main window exists yet.
#pragma once

#include <QStringList>

class GroupListAccess {
 public:
  virtual ~GroupListAccess() = default;

  // The text of every row, top to bottom.
  virtual QStringList groupNames() const = 0;
  // The selected row, or -1 when none is selected.
  virtual int selectedGroupRow() const = 0;
  // Rebuilds the list from the store and selects row 0 when a group exists, which makes group 1
  // current and lists its accounts.
  virtual void refillGroupList() = 0;
  // Selects row `row` as a user's choice would: the store moves to that group and the account list
  // is refilled, unless the row was selected already. Nothing happens for a row that does not exist.
  virtual void setCurrentGroupRow(int row) = 0;
};

// The group list of a program that shows none (the change-password wizard of the first run opens
// before the main window): no rows, no row selected, and nothing to rebuild or select.
class NoGroupList : public GroupListAccess {
 public:
  QStringList groupNames() const override { return {}; }
  int selectedGroupRow() const override { return -1; }
  void refillGroupList() override {}
  void setCurrentGroupRow(int /*row*/) override {}
};
