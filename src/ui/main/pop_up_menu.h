// PopUpMenu: a pop-up menu of the main window ("右键菜单_分组", "右键菜单_帐号") whose items are the
// window's own commands, the same QActions the menu bar and the toolbar hold.
//
// While it is open, each item shows the caption this menu gives its command (MainCommands::
// popUpCaption), and the items that act on a selection are greyed when nothing is selected. When it
// closes, before the chosen command runs, every action takes back its own caption and is enabled
// again, as the menu bar and the toolbar show it.
#pragma once

#include <QMenu>
#include <QString>
#include <vector>

#include "ui/main/main_commands.h"

class PopUpMenu : public QMenu {
  Q_OBJECT

 public:
  PopUpMenu(const QString& objectName, const MainCommands& commands, QWidget* parent);

  // Adds the command `which` as the next item; `needsSelection`: greyed when shown without one.
  void addCommand(MainCommand which, bool needsSelection);

  // Shows the menu at `globalPos` moved 3 pixels right and down, its items greyed as `selected`
  // says, and returns when it has closed.
  void popUp(const QPoint& globalPos, bool selected);

 private:
  struct Item {
    MainCommand command;
    bool needsSelection;
  };
  void showItems();
  void restoreItems();

  const MainCommands& commands_;
  std::vector<Item> items_;
  bool selected_ = true;
  // The actions' own captions while the menu shows its own.
  QList<QString> ownCaptions_;
};
