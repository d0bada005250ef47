// ShownRows: the rows the main window's two lists show, for what works on them from outside the
// panels: the search chooses a group's row and an account's row, the lock empties both lists and
// later brings back what they showed, the rows read afresh.
//
// The main window's lists (main_lists.h) implement it over the group and account panels.
#pragma once

#include <vector>

class ShownRows {
 public:
  virtual ~ShownRows() = default;

  // What the lists show: the selected group row (-1 none), the selected account rows (ascending)
  // and how far the account list is scrolled.
  struct View {
    int groupRow = -1;
    std::vector<int> accountRows;
    int accountScroll = 0;
  };

  // Chooses group row `row` as a user's click would: the account list shows that group. Nothing for
  // a row that does not exist.
  virtual void setCurrentGroupRow(int row) = 0;
  // Makes account row `row` the one selected row and the current one, scrolled into view, and gives
  // the account list the keyboard focus. Nothing for a row that does not exist.
  virtual void showAccountRow(int row) = 0;

  // Gives the account list the keyboard focus.
  virtual void focusAccountList() = 0;

  virtual View view() const = 0;
  // Empties both lists, choosing nothing and writing nothing, and keeps them empty until
  // refillLists: a refill asked for meanwhile (by a command whose window the lock closed) does
  // nothing.
  virtual void clearLists() = 0;
  // Reads every group again, then shows `view` as far as its rows still exist (row 0's group
  // when its group row is gone or was none).
  virtual void refillLists(const View& view) = 0;
};
