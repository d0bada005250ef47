// MainLists: the main window's two lists as ShownRows (shown_rows.h), over the group and account
// panels, for the search and the lock, which know neither panel. The composition root
// (main_panels.h) makes it.
#pragma once

#include <QObject>

#include "ui/main/shown_rows.h"

class AccountPanel;
class GroupPanel;
class QTableWidget;

class MainLists : public QObject, public ShownRows {
  Q_OBJECT

 public:
  // A child of `parent`, which the panels and the account list's widget must outlive.
  MainLists(GroupPanel& groups, AccountPanel& accounts, QTableWidget& accountList, QObject* parent);

  void setCurrentGroupRow(int row) override;
  void showAccountRow(int row) override;
  void focusAccountList() override;
  View view() const override;
  void clearLists() override;
  void refillLists(const View& view) override;

 private:
  GroupPanel& groups_;
  AccountPanel& accounts_;
  QTableWidget& accountList_;
};
