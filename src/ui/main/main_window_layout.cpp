// The layout of the main window: restoring it from the layout file or the defaults, saving it, and
// following size changes and splitter drags.
#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>

#include "ui/dialogs/window_frame.h"
#include "ui/main/layout_file.h"
#include "ui/main/main_toolbar.h"
#include "ui/main/main_window.h"
#include "ui/main/splitter_bar.h"

namespace {

const int kMargin = 8;
// The narrowest a list may be and still show something of its rows, and the smallest outer size.
const int kMinimumListWidth = 24;
const int kMinimumOuterWidth = 525;
const int kMinimumOuterHeight = 399;

void setLeft(QWidget& widget, int left) {
  widget.move(left, widget.y());
}
void setWidth(QWidget& widget, int width) {
  widget.resize(std::max(0, width), widget.height());
}

// A stored layout brought within what the screens can show. Ordinary values pass unchanged; values
// near the ends of the integer range (a damaged file) would overflow Qt's rectangle arithmetic, and
// a window far larger than every screen would need a drawing buffer of gigabytes.
WindowLayout withinReach(WindowLayout layout, const QRect& screens) {
  const int span = std::max({screens.width(), screens.height(), 4096});
  const auto edge = [span](int value) { return std::clamp(value, -span, 2 * span); };
  for (int* value : {&layout.groupX, &layout.groupW, &layout.splitX, &layout.accountX, &layout.accountW}) {
    *value = edge(*value);
  }
  layout.windowX = edge(layout.windowX);
  layout.windowY = edge(layout.windowY);
  layout.windowW = std::clamp(layout.windowW, 0, std::max(screens.width(), 1));
  layout.windowH = std::clamp(layout.windowH, 0, std::max(screens.height(), 1));
  return layout;
}

// Whether a stored layout leaves both lists usable and the window at least its minimum size. An empty
// or damaged file reads as zeros, which would hide the group list behind the splitter, and the same
// zeros would be written back at every close.
bool usable(const WindowLayout& layout) {
  return layout.groupW >= kMinimumListWidth && layout.accountW >= kMinimumListWidth &&
         layout.windowW >= kMinimumOuterWidth && layout.windowH >= kMinimumOuterHeight;
}

}  // namespace

void MainWindow::restoreLayout() {
  const std::optional<WindowLayout> read = readLayoutFile(layoutPath_);
  if (!read || !usable(*read)) {
    applyDefaultLayout();
    return;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  const std::optional<WindowLayout> stored =
      screen == nullptr ? read : withinReach(*read, screen->availableVirtualGeometry());
  setLeft(*groupList_, stored->groupX);
  setWidth(*groupList_, stored->groupW);
  setLeft(*splitter_, stored->splitX);
  setLeft(*accountList_, stored->accountX);
  setWidth(*accountList_, stored->accountW);
  setGroupColumnWidth(groupListClientWidth());
  moveOuter(stored->windowX, frameGeometry().y());
  moveOuter(frameGeometry().x(), stored->windowY);
  resizeOuter(stored->windowW, frameGeometry().height());
  resizeOuter(frameGeometry().width(), stored->windowH);

  // A rectangle on no screen at all (a monitor since removed) would leave the window out of reach.
  if (!touchesAnyScreen(frameGeometry())) {
    const QPoint centred = centredOnPrimaryScreen(frameGeometry().size());
    moveOuter(centred.x(), centred.y());
  }
  rememberNormalGeometry();
}

void MainWindow::applyDefaultLayout() {
  setLeft(*splitter_, groupList_->x() + groupList_->width());
  setLeft(*accountList_, splitter_->x() + splitter_->width());
  setGroupColumnWidth(groupListClientWidth());
  const int clientWidth = client_->width();
  const int wanted = accountList_->x() + accountList_->width() + kMargin;
  resizeOuter(frameGeometry().width() - (clientWidth - wanted), frameGeometry().height());
  rememberNormalGeometry();
}

void MainWindow::saveLayout() {
  WindowLayout layout;
  layout.groupX = groupList_->x();
  layout.groupW = groupList_->width();
  layout.splitX = splitter_->x();
  layout.accountX = accountList_->x();
  layout.accountW = accountList_->width();
  const QRect outer = normalOuterGeometry();
  layout.windowX = outer.x();
  layout.windowY = outer.y();
  layout.windowW = outer.width();
  layout.windowH = outer.height();
  // The window is closing and nobody is left to tell: a layout that cannot be saved only means the
  // next start shows the last layout saved, or the default one.
  if (!writeLayoutFile(layoutPath_, layout)) {
    return;
  }
}

void MainWindow::fitToClientArea() {
  const int height = std::max(0, client_->height() - kMargin - groupList_->y());
  for (QWidget* control :
       {static_cast<QWidget*>(groupList_), static_cast<QWidget*>(splitter_), static_cast<QWidget*>(accountList_)}) {
    control->resize(control->width(), height);
  }
  setWidth(*accountList_, client_->width() - kMargin - accountList_->x());
}

void MainWindow::moveSplitter(int x) {
  setLeft(*splitter_, x);
  setWidth(*groupList_, x - groupList_->x());
  setGroupColumnWidth(groupListClientWidth());
  const int left = x + splitter_->width();
  accountList_->setGeometry(left, accountList_->y(), std::max(0, client_->width() - kMargin - left),
                            accountList_->height());
}

void MainWindow::resizeOuter(int width, int height) {
  sizeKeeper_->resizeOuter(QSize(width, height));
  settleClientArea();
}

void MainWindow::moveOuter(int x, int y) {
  sizeKeeper_->moveOuter(QPoint(x, y));
}

void MainWindow::settleClientArea() {
  // A hidden window receives no resize events and places its menu bar and client area only when
  // shown; the layout is run here so that the client area has its size at once.
  if (QLayout* frameLayout = layout()) {
    frameLayout->invalidate();
    frameLayout->activate();
  }
  dockToolBar();
  fitToClientArea();
}

void MainWindow::dockToolBar() {
  toolBar_->setGeometry(0, 0, client_->width(), toolBar_->sizeHint().height());
}

void MainWindow::setGroupColumnWidth(int width) {
  groupColumnWidth_ = width;
  const int rowHeight = groupList_->fontMetrics().height() + 3;
  groupList_->setGridSize(QSize(std::max(1, width), rowHeight));
}

int MainWindow::groupListClientWidth() const {
  return std::max(0, groupList_->width() - 2 * groupList_->frameWidth());
}

QRect MainWindow::normalOuterGeometry() const {
  if (isMinimized() && lastNormalGeometry_.isValid()) {
    return lastNormalGeometry_;
  }
  return frameGeometry();
}

void MainWindow::rememberNormalGeometry() {
  if (!isMinimized()) {
    lastNormalGeometry_ = frameGeometry();
  }
}
