// IdlePolicy: when the program has been left alone long enough to lock by itself.
//
// The time comes from the layout file's options key "lock.minutes" (10 when not set, 0 for never,
// at most a week). Every key press, mouse click, move or wheel turn, touch or tablet event to any
// window of the program restarts the wait (at most once a second: restarting on every mouse move
// would cost more than the second it may be off by); idle() is raised once the time has passed
// without any. Every input is reported as inputSeen(), and every window of the program that hides
// as windowHidden(), for a lock that waits for a window to close.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "platform/text.h"

// The options key of the minutes without input after which the program locks; 0 never.
inline constexpr const char* lockMinutesKey = "lock.minutes";
inline constexpr int defaultLockMinutes = 10;
// The longest time that can be set: a week. A value beyond it reads as the default.
inline constexpr int maximumLockMinutes = 7 * 24 * 60;

class IdlePolicy : public QObject {
  Q_OBJECT

 public:
  // Reads the time from the layout file at `layoutPath` now, watches the whole application's input
  // from then on and starts the wait.
  IdlePolicy(const Text& layoutPath, QObject* parent);
  ~IdlePolicy() override;

  int minutes() const { return minutes_; }
  const QTimer& timer() const { return timer_; }

  // Stops the wait until resume(): input restarts nothing meanwhile (the program is locked).
  void suspend();
  // Starts the wait afresh; nothing when the time is 0 (never).
  void resume();

 signals:
  void idle();
  void inputSeen();
  void windowHidden();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restart();

  int minutes_ = defaultLockMinutes;
  bool suspended_ = false;
  QTimer timer_;
  QElapsedTimer sinceRestart_;
};
