/*
 * Runs the drag of the bar between the main window's lists. A left press records where the bar was
 * grabbed, shows the tracking line and borrows the keyboard focus, and each move places the line
 * inside the parent. Release and cancel both go through endDrag, which hides the line and hands
 * the focus back. Only a release at a new left edge raises dragged.
 */
#include "ui/main/splitter_bar.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The tracking line is a dithered pattern of black and white, so it shows on any background.
class TrackingLine : public QWidget {
 public:
  // A child of the bar's parent rather than of the bar, so it can stand anywhere in the client
  // area; mouse events pass through it to whatever lies below.
  explicit TrackingLine(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
  }
};

}  // namespace

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent), line_(new TrackingLine(parent)) {
  setCursor(Qt::SplitHCursor);
  setFocusPolicy(Qt::NoFocus);
  // paintEvent fills the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int SplitterBar::trackedLeft() const {
  return line_->x();
}

void SplitterBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(128, 128, 128));
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && dragging_) {
    endDrag();
    return;
  }
  if (event->button() != Qt::LeftButton || dragging_) {
    return;
  }
  dragging_ = true;
  // Keeping the line's left at the mouse's parent x minus this offset holds the grabbed point
  // under the pointer: a bar grabbed 3 pixels in and dragged to parent x 250 puts the line at 247.
  grabOffset_ = event->position().toPoint().x();
  line_->setGeometry(geometry());
  line_->raise();
  line_->show();
  // The bar takes the keyboard focus for the drag so that Esc reaches it; the focus goes back after.
  focusBefore_ = QApplication::focusWidget();
  setFocus(Qt::OtherFocusReason);
  track(mapToParent(event->position().toPoint()));
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    track(mapToParent(event->position().toPoint()));
  }
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) {
    return;
  }
  track(mapToParent(event->position().toPoint()));
  const int left = trackedLeft();
  endDrag();
  // A release where the drag began, or one clamped back to the old place, raises nothing.
  if (left != x()) {
    emit dragged(left);
  }
}

void SplitterBar::keyPressEvent(QKeyEvent* event) {
  if (dragging_ && event->key() == Qt::Key_Escape) {
    endDrag();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool SplitterBar::event(QEvent* event) {
  // While dragging, Esc belongs to the drag, not to the window's own Esc shortcut.
  if (dragging_ && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void SplitterBar::track(const QPoint& parentPos) {
  line_->move(confined(parentPos.x() - grabOffset_), y());
  line_->resize(width(), height());
}

void SplitterBar::endDrag() {
  dragging_ = false;
  line_->hide();
  // The focus goes back only if the bar still holds it; a widget that took the focus during the
  // drag keeps it.
  if (hasFocus() && focusBefore_ != nullptr) {
    focusBefore_->setFocus(Qt::OtherFocusReason);
  }
  focusBefore_ = nullptr;
}

int SplitterBar::confined(int left) const {
  const int right = parentWidget()->width() - width();
  // The upper bound is floored at 0, so a parent narrower than the bar still gives a valid range:
  // in a parent 600 wide a bar 4 wide stays between 0 and 596.
  return std::clamp(left, 0, std::max(0, right));
}
