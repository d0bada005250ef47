// IdlePolicy: when the program has been left alone long enough to lock by itself.
//
// The time comes from the layout file's options key "lock.minutes" (10 when not set, 0 for never,
// at most a week). Every key press, mouse click, move or wheel turn, touch or tablet event to any
// window of the program starts the wait afresh; idle() is raised once the time has passed without
// any. The time is read from a clock that runs on while the machine is suspended (CLOCK_BOOTTIME,
// platform/boot_clock.h), not from the timer alone, whose clock stops during a suspend: a laptop
// left asleep past the time comes back idle, and idle() follows within kCheckEvery of its waking
// even where nobody announced the sleep.
#pragma once

#include <chrono>
#include <functional>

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
  // What the time is read from: milliseconds that grow while the machine sleeps, never going back.
  using Clock = std::function<std::chrono::milliseconds()>;
  // The longest the timer waits before it looks at the clock again.
  static constexpr std::chrono::milliseconds kCheckEvery = std::chrono::seconds(10);

  // Reads the time from the layout file at `layoutPath` now, watches the whole application's input
  // from then on and starts the wait by `clock`.
  IdlePolicy(const Text& layoutPath, QObject* parent, Clock clock);
  ~IdlePolicy() override;

  int minutes() const { return minutes_; }
  // The time without input after which idle() is raised.
  std::chrono::milliseconds limit() const { return std::chrono::minutes(minutes_); }
  // True while the wait runs: not suspended, and a time other than 0 (never) is set.
  bool counting() const { return !suspended_ && minutes_ > 0; }

  // Stops the wait until resume(): input restarts nothing meanwhile (the program is locked).
  void suspend();
  // Starts the wait afresh; nothing when the time is 0 (never).
  void resume();

  // What the timer runs: raises idle() once the time has passed since the last input by the clock
  // (the wait then stops until the next input or resume()); otherwise sets the timer for the rest
  // of the time, at most kCheckEvery ahead. Nothing while not counting.
  void check();

  // Tests only: reads the time from `clock` from now on, starting the wait afresh by it.
  void setClock(Clock clock);

 signals:
  void idle();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restart();

  int minutes_ = defaultLockMinutes;
  bool suspended_ = false;
  Clock clock_;
  std::chrono::milliseconds lastInput_{0};
  QTimer timer_;
};
