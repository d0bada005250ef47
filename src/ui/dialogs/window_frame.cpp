/*
 * Converts between the outer sizes the program uses and the inside sizes Qt sets, through frame
 * margins, and keeps one window's size constraint, size and place right as those margins become
 * known. frameMarginsOf creates the native window and then asks knownMarginsOf, which prefers the
 * window manager's stated extents over Qt's own figure. OuterSizeKeeper remembers the margins it
 * last applied; resizeOuter and moveOuter also leave a pending size or place. recheck, run at
 * show, move and resize events and at every announced frame change, applies these again once the
 * margins differ, and only then forgets them.
 */
#include "ui/dialogs/window_frame.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "ui/dialogs/frame_extents_x11.h"

namespace {

// The margins known now, without creating the native window.
QMargins knownMarginsOf(QWidget& window) {
  // Qt reads the extents again only after some later event of the window, so the window manager's
  // own statement comes first.
  if (const std::optional<QMargins> extents = frameExtentsFromWindowManager(window)) {
    return *extents;
  }
  // Without a native window there is no handle, and the margins are zero.
  QWindow* handle = window.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

QSize innerSize(const QSize& outer, const QMargins& margins) {
  // Each side is clamped at zero: outer 100x80 with margins left 4, top 30, right 4, bottom 4
  // gives 92x46.
  return QSize(std::max(0, outer.width() - margins.left() - margins.right()),
               std::max(0, outer.height() - margins.top() - margins.bottom()));
}

}  // namespace

QMargins frameMarginsOf(QWidget& window) {
  window.winId();  // the platform window, which knows the margins, exists from here on
  return knownMarginsOf(window);
}

QSize innerSizeFor(QWidget& window, const QSize& outer) {
  return innerSize(outer, frameMarginsOf(window));
}

QPoint centredOnPrimaryScreen(const QSize& outer) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return QPoint(0, 0);
  }
  const QRect area = screen->availableGeometry();
  // An outer size larger than the area gives a negative offset, so the corner lies left of or
  // above the area.
  return QPoint(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

bool touchesAnyScreen(const QRect& outer) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (const QScreen* screen : screens) {
    // The whole screen geometry counts, panels included, not only the available area.
    if (screen->geometry().intersects(outer)) {
      return true;
    }
  }
  return false;
}

OuterSizeKeeper::OuterSizeKeeper(QWidget& window, Mode mode, const QSize& outer)
    : QObject(&window), window_(window), mode_(mode), outer_(outer) {
  window_.installEventFilter(this);
  watchFrameExtents(window_, *this, [this] { recheck(); });
  apply();
}

void OuterSizeKeeper::resizeOuter(const QSize& outer) {
  pendingOuter_ = outer;
  apply();
  // Uses the margins apply has just read; recheck resizes again if the real margins turn out
  // different.
  window_.resize(innerSize(outer, margins_));
}

void OuterSizeKeeper::moveOuter(const QPoint& place) {
  pendingPlace_ = place;
  window_.move(place);
}

void OuterSizeKeeper::apply() {
  margins_ = frameMarginsOf(window_);
  applyConstraint(margins_);
}

void OuterSizeKeeper::applyConstraint(const QMargins& margins) {
  const QSize inner = innerSize(outer_, margins);
  if (mode_ == Mode::Fixed) {
    window_.setFixedSize(inner);
  } else {
    window_.setMinimumSize(inner);
  }
}

void OuterSizeKeeper::recheck() {
  const QMargins margins = knownMarginsOf(window_);
  if (margins == margins_) {
    return;
  }
  margins_ = margins;
  applyConstraint(margins);
  // The pending outer size is recomputed with the new margins; without one, the current inside
  // size is kept.
  const QSize inside = pendingOuter_.isValid() ? innerSize(pendingOuter_, margins) : window_.size();
  if (pendingPlace_) {
    // The inside is placed by the margins just read: Qt's own idea of the frame may lag behind them.
    window_.setGeometry(QRect(*pendingPlace_ + QPoint(margins.left(), margins.top()), inside));
  } else if (pendingOuter_.isValid()) {
    window_.resize(inside);
  }
  // Pending values are used for the first change only; later changes apply just the constraint.
  pendingOuter_ = QSize();
  pendingPlace_.reset();
}

bool OuterSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ &&
      (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    recheck();
  }
  return QObject::eventFilter(watched, event);
}
