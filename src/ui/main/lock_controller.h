// LockController: the lock of the running program, while a master password is set.
//
// 程序 › 锁定 (Ctrl+L, from the main window or an open account dialog) locks at once; the program locks
// by itself after a time without keyboard or mouse input to any of its windows (idle_policy.h, which
// counts the time the machine slept), when the desktop's screen saver comes on
// (screen_saver_watch.h) and before the machine suspends (sleep_watch.h).
//
// Locking never waits for a window and never throws typing away: an add or edit dialog holding typed
// changes is hidden with all it holds and comes back after the unlock; every other window in front
// of the main one closes with the answer that changes nothing (open_windows.h), so that a question
// left open does not keep the program unlocked. Then it hides the main window, empties both lists
// (kept empty whatever the command behind a closed window does next), drops the master password
// (DataFolder::lock: its bytes overwritten), announces the lock for whatever else holds deciphered
// texts, and asks for the password (unlock_prompt.h). The right password brings the window back
// with the same group and selected accounts, and the hidden dialog in front of it; a wrong one says
// so and asks again; cancelling ends the program.
//
// The controller sees the main window through LockHost and its lists through ShownRows.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/main/idle_policy.h"
#include "ui/main/open_windows.h"
#include "ui/main/shown_rows.h"

class LockHost;
class ScreenSaverWatch;
class SleepWatch;
class UnlockPrompt;

class LockController : public QObject {
  Q_OBJECT

 public:
  // A child of the host's window, reading the idle time from the host's layout file now. `rows`
  // must outlive the controller.
  LockController(LockHost& host, ShownRows& rows);
  ~LockController() override;

  bool isLocked() const { return locked_; }
  int idleMinutes() const { return idle_->minutes(); }

  // 程序 › 锁定. Without a master password it says that there is nothing to lock with.
  void lockNow();
  // What the idle time, the screen saver and the coming sleep run: locks unless no master password
  // is set.
  void lockWhenAway();

  // For tests: the idle time, the screen saver watch and the sleep watch.
  IdlePolicy& idlePolicy() const { return *idle_; }
  ScreenSaverWatch& screenSaverWatch() const { return *screenSaver_; }
  SleepWatch& sleepWatch() const { return *sleep_; }

 private:
  bool passwordSet() const;
  void lock();
  void unlock();

  LockHost& host_;
  ShownRows& rows_;
  OpenWindows windows_;
  IdlePolicy* idle_ = nullptr;
  ScreenSaverWatch* screenSaver_ = nullptr;
  SleepWatch* sleep_ = nullptr;
  UnlockPrompt* unlockPrompt_ = nullptr;
  bool locked_ = false;
  bool quitOnLastWindowClosed_ = true;

  // What the window showed when it locked, to show it again.
  ShownRows::View shown_;
  QPointer<QWidget> focus_;
};
