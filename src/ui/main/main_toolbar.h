// MainToolBar: the toolbar "工具条1" along the top of the main window's client area.
//
// Five flat buttons with their captions under 24 × 24 images and with tooltips, two separators, an
// indent of 8 pixels and a divider line along the top edge. A click on a button raises clicked with
// the button's index, separators counted: 0 查看, 2 添加, 3 编辑, 4 删除, 6 移动.
#pragma once

#include <QToolBar>

class MainToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit MainToolBar(QWidget* parent);

  // The button at `index` (separators counted); nullptr for a separator or an index out of range.
  QAction* button(int index) const;

 signals:
  void clicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onActionTriggered(QAction* action);
};
