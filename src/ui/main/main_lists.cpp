/*
 * Adapts the group and account panels and the account table to ShownRows by forwarding each call.
 * view() records the chosen group row, the selected account rows and the account list's scroll
 * position, and refillLists puts them back.
 */
#include "ui/main/main_lists.h"

#include <QScrollBar>
#include <QTableWidget>

#include "ui/main/account_panel.h"
#include "ui/main/group_panel.h"

MainLists::MainLists(GroupPanel& groups, AccountPanel& accounts, QTableWidget& accountList, QObject* parent)
    : QObject(parent), groups_(groups), accounts_(accounts), accountList_(accountList) {}

void MainLists::setCurrentGroupRow(int row) {
  groups_.setCurrentGroupRow(row);
}

void MainLists::showAccountRow(int row) {
  accounts_.showAccountRow(row);
}

void MainLists::focusAccountList() {
  accountList_.setFocus();
}

ShownRows::View MainLists::view() const {
  return {groups_.selectedGroupRow(), accounts_.selectedAccountRows(), accountList_.verticalScrollBar()->value()};
}

void MainLists::clearLists() {
  groups_.clearGroupList();
  accounts_.clearAccountList();
}

void MainLists::refillLists(const View& view) {
  groups_.reopenGroupList();
  accounts_.reopenAccountList();
  groups_.refillGroupList();
  // Refilling the groups already chooses row 0, so only a later row needs choosing; the account
  // rows and the scroll position are set only once that group's accounts are listed.
  if (view.groupRow > 0) {
    groups_.setCurrentGroupRow(view.groupRow);
  }
  accounts_.selectAccountRows(view.accountRows);
  accountList_.verticalScrollBar()->setValue(view.accountScroll);
}
