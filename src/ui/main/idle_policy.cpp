#include "ui/main/idle_policy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "ui/main/layout_file.h"

namespace {

constexpr qint64 kRestartEveryMs = 1000;

bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
      return true;
    default:
      return false;
  }
}

}  // namespace

IdlePolicy::IdlePolicy(const Text& layoutPath, QObject* parent) : QObject(parent) {
  minutes_ = readOption(layoutPath, lockMinutesKey, defaultLockMinutes, 0, maximumLockMinutes);
  timer_.setSingleShot(true);
  timer_.setInterval(minutes_ * 60 * 1000);
  connect(&timer_, &QTimer::timeout, this, &IdlePolicy::idle);
  QCoreApplication::instance()->installEventFilter(this);
  restart();
}

IdlePolicy::~IdlePolicy() {
  QCoreApplication::instance()->removeEventFilter(this);
}

void IdlePolicy::suspend() {
  suspended_ = true;
  timer_.stop();
}

void IdlePolicy::resume() {
  suspended_ = false;
  restart();
}

bool IdlePolicy::eventFilter(QObject* watched, QEvent* event) {
  if (isInput(event->type())) {
    emit inputSeen();
    if (!suspended_ && (!timer_.isActive() || sinceRestart_.elapsed() >= kRestartEveryMs)) {
      restart();
    }
  } else if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
    emit windowHidden();
  }
  return QObject::eventFilter(watched, event);
}

void IdlePolicy::restart() {
  if (minutes_ == 0 || suspended_) {
    return;
  }
  timer_.start();
  sinceRestart_.restart();
}
