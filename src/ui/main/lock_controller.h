// LockController: the lock of the running program, while a master password is set.
//
// 程序 › 锁定 (Ctrl+L, from the main window or an open account dialog) locks at once; the program locks
// by itself after a time without keyboard or mouse input to any of its windows (the layout file's
// options key "lock.minutes", 10 when not set, 0 for never) and when the desktop's screen saver
// comes on. Locking closes the account dialogs, the move dialog, the About window, pop-up menus and
// any window open beside the main one (not modal), hides the main window, empties both lists, drops
// the master password (its bytes overwritten), emits MainWindow::locked for whatever else holds
// deciphered texts, and then asks for the password in the password box. The right password brings
// the window back with the same group and selected accounts; a wrong one says so and asks again;
// cancelling ends the program (MainWindow::exitProgram).
//
// What the user typed is never thrown away unasked: with an add or edit dialog holding changes the
// manual lock asks first, and the automatic one waits until the dialog has closed. It waits as well
// while any other modal window of the program is open (a message box, the change-password wizard,
// the password generator), since a command is running then.
#pragma once

#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class AccountPanel;
class GroupPanel;
class MainWindow;
class ScreenSaverWatch;

// The options key of the minutes without input after which the program locks; 0 never.
inline constexpr const char* lockMinutesKey = "lock.minutes";
inline constexpr int defaultLockMinutes = 10;
// The longest time that can be set: a week. A value beyond it reads as the default.
inline constexpr int maximumLockMinutes = 7 * 24 * 60;

class LockController : public QObject {
  Q_OBJECT

 public:
  // A child of `window`, reading the idle time from the window's layout file now. The panels are the
  // window's and outlive the controller.
  LockController(MainWindow& window, GroupPanel& groups, AccountPanel& accounts);
  ~LockController() override;

  bool isLocked() const { return locked_; }
  int idleMinutes() const { return idleMinutes_; }

  // 程序 › 锁定. Without a master password it says that there is nothing to lock with. With an add
  // or edit dialog holding typed changes it asks first, 否 being the default.
  void lockNow();
  // What the idle timer and the screen saver run: locks unless no master password is set; waits
  // (lockPending) while typed changes or a running command's window are open.
  void lockWhenAway();

  // For tests: the automatic lock that waits for a window to close, the idle timer, and the screen
  // saver watch.
  bool lockPending() const { return pending_; }
  const QTimer& idleTimer() const { return idleTimer_; }
  ScreenSaverWatch& screenSaverWatch() const { return *screenSaver_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Hold { Nothing, TypedChanges, RunningCommand };
  // What keeps the program from locking now.
  Hold whatHoldsTheLock() const;
  void closeOpenWindows();
  void lock();
  void askForPassword();
  void unlock();
  void noteInput();
  void restartIdleTimer();

  MainWindow& window_;
  GroupPanel& groups_;
  AccountPanel& accounts_;
  int idleMinutes_ = defaultLockMinutes;
  QTimer idleTimer_;
  QElapsedTimer sinceRestart_;
  ScreenSaverWatch* screenSaver_ = nullptr;
  bool locked_ = false;
  bool pending_ = false;
  int unwindWaits_ = 0;
  bool quitOnLastWindowClosed_ = true;

  // What the window showed when it locked, to show it again.
  int groupRow_ = -1;
  std::vector<int> accountRows_;
  int accountScroll_ = 0;
  QPointer<QWidget> focus_;
};
