// AccountPanel: the account list "超级列表框_帐号" on the right of the main window and the account
// commands of the menu bar, the list's pop-up menu and the toolbar.
//
// The list shows one group, the one the group panel chose (showGroup). Row r shows account r + 1 of
// it: its number, name and identifier, read from the group's file at once (a number the file holds
// no record for shows as a blank row). A file that cannot be read is warned of, naming it, and its
// group lists no row. View, add and edit open the account dialog (add, while there is no group,
// offers to add one first), delete asks and deletes here, move opens the move-to-group dialog (the
// menu bar's 移动 asks for a selection first; the pop-up's and the toolbar's open it either way). The
// dialogs reach the list through AccountListAccess. A double-click or Enter on a row views it. The
// copy commands (Ctrl+B the identifier, Ctrl+C the password, and the pop-up menu's items) put a
// field of the selected account on the clipboard without showing it.
//
// The panel sees the main window through PanelHost only.
#pragma once

#include <QObject>
#include <QPoint>

#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/account_list_access.h"
#include "ui/dialogs/secret_clipboard.h"
#include "ui/main/account_listing.h"

class AccountStore;
class GroupListAccess;
class PanelHost;
class PopUpMenu;
class Prompter;
class QTableWidget;

class AccountPanel : public QObject, public AccountListAccess, public AccountListing {
  Q_OBJECT

 public:
  // A child of the host's window; connects the host's account commands and the events of `list`,
  // whose pop-up menu `menu` is. Copies go to `clipboard`. The dialogs need the group list too,
  // which is attached once it is built.
  AccountPanel(PanelHost& host, QTableWidget& list, PopUpMenu& menu, SecretClipboard& clipboard);
  ~AccountPanel() override;
  void attachGroupList(GroupListAccess& groups) { groups_ = &groups; }

  // AccountListAccess.
  int lowestSelectedAccountRow() const override;
  std::vector<int> selectedAccountRows() const override;
  void refillAccountList() override;

  // AccountListing: lists the accounts of group `group` (1-based; 0 for none, which empties the
  // list).
  void showGroup(int group) override;
  // The group the list shows; 0 for none.
  int shownGroup() const { return group_; }
  // Removes every row and keeps the shown group, and keeps the list empty until
  // reopenAccountList(): for the lock, which must leave nothing on show, whatever a command that was
  // waiting for a window the lock closed does next (its refill does nothing).
  void clearAccountList();
  // Lets refills list the accounts again; lists nothing itself.
  void reopenAccountList() { closed_ = false; }
  // Makes row `row` the one selected row and the current one, scrolled into view, and gives the list
  // the keyboard focus. Nothing for a row that does not exist.
  void showAccountRow(int row);
  // Selects the rows `rows` that exist, the first of them current, without scrolling.
  void selectAccountRows(const std::vector<int>& rows);
  // The pop-up menu at `globalPos`, its view, edit, delete, move and copy items greyed when no row is
  // selected.
  void showAccountMenu(const QPoint& globalPos);
  // Copies the identifier or the password of the account of the lowest selected row to the clipboard.
  // Without a selection the user is asked to choose a row (the pop-up menu's items are greyed then).
  void copySelected(SecretClipboard::Kind kind);
  // Opens the account dialog modally. View and edit need a selected row and prompt without one. Add
  // needs a group to keep the record in: while there is none, it asks first whether to add one (是
  // adds it as 分组 › 增加 does and goes on to the dialog, 否 opens nothing).
  void openAccountDialog(AccountDialogMode mode);
  // Asks, then deletes the selected accounts and closes the gaps they leave, all in one change of the
  // group's file; when that does not reach the disk, a warning says why and the file stays as it was.
  // No selection: nothing.
  void deleteSelectedAccounts();
  // Opens the move-to-group dialog modally, selection or not.
  void openMoveDialog();

  // For tests, which cannot reach a modal dialog once it has closed; nothing in the program reads
  // these. The mode the account dialog was last opened in (Add until the first opening), and the id
  // of the system-wide Ctrl+Enter the last add or edit dialog took (0 when it took none).
  AccountDialogMode accountDialogMode() const { return accountDialogMode_; }
  int hotkeyId() const { return hotkeyId_; }

 private:
  void promptForSelection();
  // Asks whether to add a group, since there is none, and adds it on 是; whether one is chosen now.
  bool offerFirstGroup();

  QTableWidget& list_;
  PopUpMenu& menu_;
  QWidget* dialogParent_;
  QAction* lockCommand_;
  QAction* addGroupCommand_;
  AccountStore& store_;
  Prompter& prompter_;
  SecretClipboard& clipboard_;
  GroupListAccess* groups_ = nullptr;
  int group_ = 0;
  // Set by clearAccountList until reopenAccountList: refills do nothing.
  bool closed_ = false;
  AccountDialogMode accountDialogMode_ = AccountDialogMode::Add;
  int hotkeyId_ = 0;
};
