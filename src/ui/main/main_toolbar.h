// MainToolBar: the toolbar "工具条1" along the top of the main window's client area.
//
// Five flat buttons with their captions under 24 × 24 images and with tooltips: 查看, then a
// separator, 添加, 编辑, 删除, another separator, and 移动; an indent of 8 pixels and a divider line
// along the top edge. The buttons are the window's commands themselves (main_commands.h: view, add,
// edit and delete an account, and the move dialog): a click runs the command, and the toolbar names
// it by the action's icon text and tooltip, which it gives the action. Each button (the widget)
// carries its own objectName, "工具条1_查看"…; the separators do nothing.
#pragma once

#include <QToolBar>

#include "ui/main/main_commands.h"
#include "ui/main/toolbar_button.h"

class MainToolBar : public QToolBar {
  Q_OBJECT

 public:
  MainToolBar(const MainCommands& commands, QWidget* parent);

  // The command behind `button`. For tests: the program runs the commands, not the buttons.
  QAction* button(ToolbarButton button) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The buttons' actions in the order of ToolbarButton.
  QList<QAction*> buttons_;
};
