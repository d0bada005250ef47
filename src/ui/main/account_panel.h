// AccountPanel: the account list "超级列表框_帐号" on the right of the main window and the account
// commands of the menu bar, the list's pop-up menu and the toolbar.
//
// The list shows one group, the one the group panel chose (showGroup). Row r shows account r + 1 of
// it: its number, name and identifier, read from the group's file at once (a number the file holds
// no record for shows as a blank row). A file that cannot be read is warned of, naming it, and its
// group lists no row. View,
// add and edit open the account dialog, delete asks and deletes here, move opens the move-to-group
// dialog. The dialogs reach the list through AccountListAccess. A double-click or Enter on a row
// views it. The copy commands (Ctrl+B the identifier, Ctrl+C the password, and the pop-up menu's
// items) put a field of the selected account on the window's clipboard without showing it.
#pragma once

#include <QObject>
#include <QPoint>

#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/account_list_access.h"
#include "ui/dialogs/secret_clipboard.h"
#include "ui/main/toolbar_button.h"

class AccountStore;
class GroupListAccess;
class MainWindow;
class Prompter;
class QTableWidget;

class AccountPanel : public QObject, public AccountListAccess {
  Q_OBJECT

 public:
  // A child of `window`; connects the window's account commands, toolbar and the list's events. The
  // dialogs need the group list too, which the group panel attaches when it is built.
  explicit AccountPanel(MainWindow& window);
  ~AccountPanel() override;
  void attachGroupList(GroupListAccess& groups) { groups_ = &groups; }

  // AccountListAccess.
  int lowestSelectedAccountRow() const override;
  std::vector<int> selectedAccountRows() const override;
  void refillAccountList() override;

  // Lists the accounts of group `group` (1-based; 0 for none, which empties the list).
  void showGroup(int group);
  // The group the list shows; 0 for none.
  int shownGroup() const { return group_; }
  // Removes every row and keeps the shown group, for the lock, which must leave nothing on show.
  void clearAccountList();
  // Makes row `row` the one selected row and the current one, scrolled into view, and gives the list
  // the keyboard focus. Nothing for a row that does not exist.
  void showAccountRow(int row);
  // The pop-up menu at `globalPos`, its view, edit, move and copy items greyed when no row is
  // selected.
  void showAccountMenu(const QPoint& globalPos);
  // Copies the identifier or the password of the account of the lowest selected row to the clipboard.
  // Without a selection the menu bar's form (and its key) prompts; the pop-up menu's form is greyed.
  void copySelected(SecretClipboard::Kind kind, bool promptWithoutSelection);
  // Opens the account dialog modally. View and edit need a selected row and prompt without one.
  void openAccountDialog(AccountDialogMode mode);
  // Asks, then deletes the selected accounts and closes the gaps they leave, all in one change of the
  // group's file; when that does not reach the disk, a warning says why and the file stays as it was.
  // No selection: nothing.
  void deleteSelectedAccounts();
  // Opens the move-to-group dialog modally, selection or not.
  void openMoveDialog();
  // What each toolbar button does: view, add and edit open the account dialog as their menu bar
  // items do, delete deletes, move opens the move-to-group dialog even without a selection.
  void toolbarClicked(ToolbarButton button);

  // For tests, which cannot reach a modal dialog once it has closed; nothing in the program reads
  // these. The mode the account dialog was last opened in (Add until the first opening), and the id
  // of the system-wide Ctrl+Enter the last add or edit dialog took (0 when it took none).
  AccountDialogMode accountDialogMode() const { return accountDialogMode_; }
  int hotkeyId() const { return hotkeyId_; }

 private:
  void promptForSelection();

  MainWindow& window_;
  QTableWidget& list_;
  AccountStore& store_;
  Prompter& prompter_;
  GroupListAccess* groups_ = nullptr;
  int group_ = 0;
  AccountDialogMode accountDialogMode_ = AccountDialogMode::Add;
  int hotkeyId_ = 0;
};
