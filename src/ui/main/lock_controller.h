// LockController: the lock of the running program, while a master password is set.
//
// 程序 › 锁定 (Ctrl+L, from the main window or an open account dialog) locks at once; the program locks
// by itself after a time without keyboard or mouse input to any of its windows (idle_policy.h) and
// when the desktop's screen saver comes on. Locking closes the account dialogs, the move dialog, the
// About window, pop-up menus and any window open beside the main one (open_windows.h), hides the
// main window, empties both lists, drops the master password (DataFolder::lock: its bytes
// overwritten), announces the lock for whatever else holds deciphered texts, and then asks for the
// password (unlock_prompt.h). The right password brings the window back with the same group and
// selected accounts; a wrong one says so and asks again; cancelling ends the program.
//
// What the user typed is never thrown away unasked: with an add or edit dialog holding changes the
// manual lock asks first, and the automatic one waits until the dialog has closed. It waits as well
// while any other modal window of the program is open (a message box, the change-password wizard,
// the password generator), since a command is running then.
//
// The controller sees the main window through LockHost and its lists through ShownRows.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/main/idle_policy.h"
#include "ui/main/open_windows.h"
#include "ui/main/shown_rows.h"

class LockHost;
class QTimer;
class ScreenSaverWatch;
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

  // 程序 › 锁定. Without a master password it says that there is nothing to lock with. With an add
  // or edit dialog holding typed changes it asks first, 否 being the default.
  void lockNow();
  // What the idle timer and the screen saver run: locks unless no master password is set; waits
  // (lockPending) while typed changes or a running command's window are open.
  void lockWhenAway();

  // For tests: the automatic lock that waits for a window to close, the idle timer, and the screen
  // saver watch.
  bool lockPending() const { return pending_; }
  const QTimer& idleTimer() const { return idle_->timer(); }
  ScreenSaverWatch& screenSaverWatch() const { return *screenSaver_; }

 private:
  bool passwordSet() const;
  void lock();
  void unlock();

  LockHost& host_;
  ShownRows& rows_;
  OpenWindows windows_;
  IdlePolicy* idle_ = nullptr;
  ScreenSaverWatch* screenSaver_ = nullptr;
  UnlockPrompt* unlockPrompt_ = nullptr;
  bool locked_ = false;
  bool pending_ = false;
  bool quitOnLastWindowClosed_ = true;

  // What the window showed when it locked, to show it again.
  ShownRows::View shown_;
  QPointer<QWidget> focus_;
};
