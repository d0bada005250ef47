/*
 * Routes the idle time, the screen saver, the coming sleep and the 锁定 command into lock(), and the
 * unlock prompt's success into unlock(). lock() saves the shown rows, the focus and the
 * quit-on-last-window setting, then hides and empties everything and drops the password. unlock()
 * puts these back, roughly in reverse order.
 */
#include "ui/main/lock_controller.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "platform/boot_clock.h"
#include "store/data_folder.h"
#include "ui/dialogs/prompter.h"
#include "ui/main/lock_host.h"
#include "ui/main/screen_saver_watch.h"
#include "ui/main/sleep_watch.h"
#include "ui/main/unlock_prompt.h"

namespace {

QString caption() {
  return QCoreApplication::translate("LockController", "锁定");
}

}  // namespace

LockController::LockController(LockHost& host, ShownRows& rows)
    : QObject(&host.lockedWindow()), host_(host), rows_(rows), windows_(host.lockedWindow()) {
  setObjectName(QStringLiteral("锁定"));
  idle_ = new IdlePolicy(host.layoutPath(), this, &platform::sinceBoot);
  connect(idle_, &IdlePolicy::idle, this, &LockController::lockWhenAway);

  screenSaver_ = new ScreenSaverWatch(this);
  connect(screenSaver_, &ScreenSaverWatch::activated, this, &LockController::lockWhenAway);

  sleep_ = new SleepWatch(this);
  // The watch is told it may let the machine sleep only after the lock has run, so the machine
  // never sleeps unlocked.
  connect(sleep_, &SleepWatch::sleeping, this, [this] {
    lockWhenAway();
    sleep_->readyToSleep();
  });

  unlockPrompt_ = new UnlockPrompt(host.dataFolder(), host.prompter(), windows_, this);
  connect(unlockPrompt_, &UnlockPrompt::unlocked, this, &LockController::unlock);
  connect(unlockPrompt_, &UnlockPrompt::gaveUp, this, [this] {
    host_.endProgram();
    // Reached only where ending the program returns (tests): the parked dialogs' commands end too.
    windows_.dropParked();
  });

  connect(host.command(MainCommand::Lock), &QAction::triggered, this, &LockController::lockNow);
}

LockController::~LockController() = default;

bool LockController::passwordSet() const {
  return !host_.dataFolder().vault().masterPassword().empty();
}

void LockController::lockNow() {
  // A second 锁定 while already locked does nothing, since lock() would overwrite the saved view
  // with the emptied lists.
  if (locked_) {
    return;
  }
  if (!passwordSet()) {
    host_.prompter().messageBox(tr("没有设置密码，无法锁定。\r\n\r\n请先通过“修改密码”设置密码。"), caption(),
                                PromptIcon::Information, PromptButtons::Ok);
    return;
  }
  lock();
}

void LockController::lockWhenAway() {
  // Unlike lockNow, locks that start on their own fail silently when no password is set, with no
  // message box.
  if (locked_ || !passwordSet()) {
    return;
  }
  lock();
}

void LockController::lock() {
  QWidget& window = host_.lockedWindow();
  // The view is taken before clearLists below, which would otherwise leave nothing to restore.
  shown_ = rows_.view();
  QWidget* focus = QApplication::focusWidget();
  // Only focus inside the main window is kept. If that widget is destroyed while locked, the
  // QPointer becomes null and unlock focuses the account list instead.
  focus_ = focus != nullptr && window.isAncestorOf(focus) ? focus : nullptr;

  locked_ = true;
  windows_.putAway();
  window.hide();
  rows_.clearLists();
  idle_->suspend();
  // The password box is the only window while locked: closing it must not end the program.
  quitOnLastWindowClosed_ = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // Nothing is read or written while locked; the password that deciphers everything goes first.
  host_.dataFolder().lock();
  host_.announceLocked();
  unlockPrompt_->askSoon();
}

void LockController::unlock() {
  locked_ = false;
  // The lists are refilled before the window is shown, so it never appears empty.
  rows_.refillLists(shown_);
  QWidget& window = host_.lockedWindow();
  window.show();
  window.raise();
  window.activateWindow();
  if (focus_ != nullptr) {
    focus_->setFocus();
  } else {
    rows_.focusAccountList();
  }
  QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
  idle_->resume();
  // The hidden dialogs come back last, after the main window is raised, so they stand in front of
  // it.
  windows_.bringBack();
}
