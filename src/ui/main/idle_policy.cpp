#include "ui/main/idle_policy.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QEvent>

#include "ui/main/layout_file.h"

namespace {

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

IdlePolicy::IdlePolicy(const Text& layoutPath, QObject* parent, Clock clock)
    : QObject(parent), clock_(std::move(clock)) {
  minutes_ = readOption(layoutPath, lockMinutesKey, defaultLockMinutes, 0, maximumLockMinutes);
  timer_.setSingleShot(true);
  // Never early: a coarse timer may fire a twentieth of its time before it is due.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &IdlePolicy::check);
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

void IdlePolicy::setClock(Clock clock) {
  clock_ = std::move(clock);
  restart();
}

bool IdlePolicy::eventFilter(QObject* watched, QEvent* event) {
  if (isInput(event->type()) && counting()) {
    lastInput_ = clock_();
    // The timer keeps its course: when it comes, it measures from this input. Only a wait that had
    // ended (idle() raised without a lock) is started again.
    if (!timer_.isActive()) {
      timer_.start(std::min(limit(), kCheckEvery));
    }
  }
  return QObject::eventFilter(watched, event);
}

void IdlePolicy::check() {
  if (!counting()) {
    return;
  }
  const std::chrono::milliseconds alone = clock_() - lastInput_;
  if (alone >= limit()) {
    timer_.stop();
    emit idle();
    return;
  }
  timer_.start(std::min(limit() - alone, kCheckEvery));
}

void IdlePolicy::restart() {
  timer_.stop();
  if (!counting()) {
    return;
  }
  lastInput_ = clock_();
  timer_.start(std::min(limit(), kCheckEvery));
}
