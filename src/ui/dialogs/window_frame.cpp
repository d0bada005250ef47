#include "ui/dialogs/window_frame.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QMargins frameMarginsOf(QWidget& window) {
  window.winId();  // the platform window, which knows the margins, exists from here on
  QWindow* handle = window.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

QSize innerSizeFor(QWidget& window, const QSize& outer) {
  const QMargins margins = frameMarginsOf(window);
  return QSize(std::max(0, outer.width() - margins.left() - margins.right()),
               std::max(0, outer.height() - margins.top() - margins.bottom()));
}

QPoint centredOnPrimaryScreen(const QSize& outer) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return QPoint(0, 0);
  }
  const QRect area = screen->availableGeometry();
  return QPoint(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

bool touchesAnyScreen(const QRect& outer) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (const QScreen* screen : screens) {
    if (screen->geometry().intersects(outer)) {
      return true;
    }
  }
  return false;
}

OuterSizeKeeper::OuterSizeKeeper(QWidget& window, Mode mode, const QSize& outer)
    : QObject(&window), window_(window), mode_(mode), outer_(outer) {
  window_.installEventFilter(this);
  apply();
}

void OuterSizeKeeper::resizeOuter(const QSize& outer) {
  pendingOuter_ = outer;
  apply();
  window_.resize(innerSizeFor(window_, outer));
}

void OuterSizeKeeper::apply() {
  margins_ = frameMarginsOf(window_);
  applyConstraint(margins_);
}

void OuterSizeKeeper::applyConstraint(const QMargins& margins) {
  const QSize inner(std::max(0, outer_.width() - margins.left() - margins.right()),
                    std::max(0, outer_.height() - margins.top() - margins.bottom()));
  if (mode_ == Mode::Fixed) {
    window_.setFixedSize(inner);
  } else {
    window_.setMinimumSize(inner);
  }
}

bool OuterSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ &&
      (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    QWindow* handle = window_.windowHandle();
    const QMargins margins = handle != nullptr ? handle->frameMargins() : QMargins();
    if (margins != margins_) {
      margins_ = margins;
      applyConstraint(margins);
      if (pendingOuter_.isValid()) {
        const QSize outer = pendingOuter_;
        pendingOuter_ = QSize();
        window_.resize(std::max(0, outer.width() - margins.left() - margins.right()),
                       std::max(0, outer.height() - margins.top() - margins.bottom()));
      }
    }
  }
  return QObject::eventFilter(watched, event);
}
