// GroupPanel: the group list "超级列表框_分组" on the left of the main window and the group commands.
//
// Row r of the list shows group r + 1 by its name, read from the group files at every refill; a
// file that cannot be read is warned of, naming it, and its row stays blank. Whenever a row newly
// becomes the selected one (by mouse, keyboard or the program), the account list shows that row's
// group. The commands are the store's (account_commands.h): add a group with a default name, rename
// a group by editing its row in place, delete a group (asking first when it holds accounts). The
// panel keeps no data of its own beyond the list. It sees the main window through PanelHost and the
// account list through AccountListing.
#pragma once

#include <QObject>
#include <QPoint>

#include "ui/dialogs/group_list_access.h"

class AccountListing;
class AccountStore;
class GroupNameDelegate;
class PanelHost;
class PopUpMenu;
class Prompter;
class QListWidget;

// Where a command was chosen: the commands of the menus first check that a row is selected and
// prompt when none is (their pop-up items are greyed then); the list's Delete key does nothing then.
enum class CommandForm { Menu, Key };

class GroupPanel : public QObject, public GroupListAccess {
  Q_OBJECT

 public:
  // A child of the host's window; connects the host's group commands and the events of `list`,
  // whose pop-up menu `menu` is. The account list `accounts` shows the chosen group.
  GroupPanel(PanelHost& host, QListWidget& list, PopUpMenu& menu, AccountListing& accounts);
  ~GroupPanel() override;

  // GroupListAccess.
  QStringList groupNames() const override;
  int selectedGroupRow() const override;
  // Lists every group, then selects row 0 when there is one (which shows group 1's accounts). With no
  // group left the account list shows none.
  void refillGroupList() override;
  void setCurrentGroupRow(int row) override;
  // Removes every row without choosing a group or ending a rename with a write, and keeps the list
  // empty until reopenGroupList(): for the lock, which must leave nothing on show, whatever a
  // command that was waiting for a window the lock closed does next (its refill does nothing).
  void clearGroupList();
  // Lets refills list the groups again; lists nothing itself.
  void reopenGroupList() { closed_ = false; }

  // The account list shows the selected row's group (none without a selected row).
  void showSelectedGroup();
  // The pop-up menu at `globalPos`, its rename and delete items greyed when no row is selected.
  void showGroupMenu(const QPoint& globalPos);
  // Each command below is one all-or-nothing change of the data folder. When it does not reach the
  // disk, a warning says so and why, and the list shows the groups as they are on disk.

  // Adds a group as the last one, named "分组" and the first number from the count of groups plus one
  // that no group's name takes yet (store::firstFreeGroupName); row 0 is selected afterwards.
  void newGroup();
  // Starts editing the selected row's name in place (without a selected row the user is asked to
  // choose one); the rename happens when the editing ends.
  void startGroupRename();
  // When editing row `row` has ended: writes the row's text (typed, or unchanged when the edit was
  // cancelled) as the name of the row's group. A blank name (store/record_rules.h: empty, or nothing
  // but spaces, tabs and ideographic spaces) is refused without a word: the row shows the name the
  // file holds again and nothing is written. A name another group bears is refused too, and the user
  // told so; the edit then goes on with the typed text, the row keeping its old name meanwhile. A
  // name the files cannot hold is the command's to refuse.
  void commitGroupRename(int row);
  // Deletes the selected group's file; later groups move up one number. A group that holds accounts
  // is deleted only after the user answers 是 to a question that names it and its number of accounts
  // (否 is the default). After the last group the account list is emptied. The Delete key in the
  // list does the same.
  void deleteSelectedGroup(CommandForm form);

 private:
  void selectionChanged();
  void editingEnded(int row);
  // Edits row `row` again, once the edit that ended is gone, its editor holding `typed`.
  void resumeGroupRename(int row, const QString& typed);

  QListWidget& list_;
  PopUpMenu& menu_;
  AccountStore& store_;
  Prompter& prompter_;
  AccountListing& accounts_;
  GroupNameDelegate* delegate_ = nullptr;
  // The row that last became the selected one, so that the group is shown again only when another
  // row is chosen; -1 while the list is being rebuilt or is empty.
  int shownRow_ = -1;
  // Set while the panel itself removes rows: neither a choice of row nor the end of an edit then.
  bool rebuilding_ = false;
  // Set by clearGroupList until reopenGroupList: refills do nothing.
  bool closed_ = false;
};
