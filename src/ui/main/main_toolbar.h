// MainToolBar: the toolbar "工具条1" along the top of the main window's client area.
//
// Five flat buttons with their captions under 24 × 24 images and with tooltips: 查看, then a
// separator, 添加, 编辑, 删除, another separator, and 移动; an indent of 8 pixels and a divider line
// along the top edge. A click on a button raises clicked with the button; the separators report
// nothing.
#pragma once

#include <QToolBar>

#include "ui/main/toolbar_button.h"

class MainToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit MainToolBar(QWidget* parent);

  // The action of `button`. For tests: the program only listens to clicked.
  QAction* button(ToolbarButton button) const;

 signals:
  void clicked(ToolbarButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onActionTriggered(QAction* action);

  // The buttons' actions in the order of ToolbarButton.
  QList<QAction*> buttons_;
};
