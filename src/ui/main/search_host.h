// SearchHost: what the main window gives the search field (search_panel.h): the store it searches,
// its command, the client area the field and its list are placed in, the toolbar's free space they
// go to, and the account list that takes the focus when the search closes.
#pragma once

#include <QRect>

#include "ui/main/main_commands.h"

class AccountStore;
class QAction;
class QTableWidget;
class QWidget;

class SearchHost {
 public:
  virtual ~SearchHost() = default;

  virtual AccountStore& store() const = 0;
  virtual QAction* command(MainCommand which) const = 0;
  virtual QWidget* clientArea() const = 0;
  // In client coordinates; it follows the window's width (the search is placed again through
  // SearchPanel::place when the client area changes its size).
  virtual QRect toolbarFreeSpace() const = 0;
  virtual QTableWidget* accountList() const = 0;
};
