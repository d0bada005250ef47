// SleepWatch: tells when the machine is about to suspend or hibernate, as logind announces it on the
// system bus (PrepareForSleep(true) of org.freedesktop.login1.Manager), so that the program can lock
// before it sleeps.
//
// While it listens it holds one of logind's "delay" inhibitor locks: the machine then waits, up to
// logind's own limit (InhibitDelayMaxSec), until readyToSleep() gives the lock back, and the program
// has locked by then. After waking (PrepareForSleep(false)) it takes a new one. Without a system bus,
// or without logind on it, it simply never reports.
#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

class SleepWatch : public QObject {
  Q_OBJECT

 public:
  explicit SleepWatch(QObject* parent = nullptr);
  ~SleepWatch() override;

  // True when it listens on a system bus.
  bool listening() const { return listening_; }
  // True while it holds a delay inhibitor lock.
  bool delaying() const { return delay_.isValid(); }

  // The program is ready for the sleep: the delay lock, when one is held, is given back.
  void readyToSleep();

 signals:
  // The machine is about to sleep.
  void sleeping();

 public slots:
  // Called by the bus: PrepareForSleep(start); true before the sleep, false after waking. Public so
  // that a sleep can be announced without a bus.
  void prepareForSleep(bool start);

 private:
  void takeDelay();

  bool listening_ = false;
  QDBusUnixFileDescriptor delay_;
};
