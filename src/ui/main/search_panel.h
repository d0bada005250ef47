// SearchPanel: finding an account across all groups from the main window.
//
// Ctrl+F or 帐号 › 查找(&F) opens the search field "编辑框_查找" in the toolbar's free space. Every
// change of its text lists the matching accounts of every group as "group / name / id" in the list
// "列表框_查找结果", dropped under the field over the account list (see store/account_search.h for
// what matches). Up, Down, Page Up and Page Down move through the matches while the field keeps the
// focus. Enter (the current match, or the first) or a double-click on a match selects its group in
// the group list and its row in the account list, gives the account list the focus and closes the
// panel, keeping the text for the next opening. Esc empties the field and closes the panel without
// closing the window; so does the focus going anywhere but a pop-up menu.
//
// The matches always show the data as it stands: the panel filters again when it opens, and, while
// it is open, whenever the event loop goes idle after any store has written to a group file. A
// choice made on matches that have gone stale filters again instead of choosing.
#pragma once

#include <cstdint>
#include <vector>

#include <QObject>

#include "store/account_search.h"

class QEvent;
class QLineEdit;
class QListWidget;
class SearchHost;
class ShownRows;

class SearchPanel : public QObject {
  Q_OBJECT

 public:
  // A child of the host's window, connected to the host's 查找 command; the field and the list are
  // children of the window's client area, hidden until opened. The host and `rows` (which choose a
  // match's group and account) must outlive the panel.
  SearchPanel(SearchHost& window, ShownRows& rows);
  ~SearchPanel() override;

  // Shows the field with its text selected and the matches of that text, and gives it the focus.
  void open();
  // Empties the field, hides the panel and gives the account list the focus.
  void close();
  // Chooses the match in row `row` of the list (see above). Nothing for a row that is no match.
  void choose(int row);
  // Empties the field, hides the panel and drops the index with every text it holds.
  void forget();

  // Places the field in the toolbar's free space and the list under it: whenever the client area
  // changes its size.
  void place();

  bool isOpen() const;
  QLineEdit* field() const { return field_; }
  QListWidget* matchList() const { return matches_; }

 private:
  struct Place {
    int group = 0;
    int account = 0;
  };

  void filter();
  void filterWhenStale();
  void hide();
  bool handleFieldKey(int key);
  void fieldLostFocus(Qt::FocusReason reason);

  SearchHost& window_;
  ShownRows& rows_;
  store::AccountSearch search_;
  // Children of the window's client area, which goes before the panel when the window is destroyed.
  QLineEdit* field_ = nullptr;
  QListWidget* matches_ = nullptr;
  // The group and account of each row of the list, and when the rows were filtered.
  std::vector<Place> places_;
  std::uint64_t filteredAt_ = 0;
};
