#include "ui/main/lock_controller.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "store/data_folder.h"
#include "ui/dialogs/prompter.h"
#include "ui/main/lock_host.h"
#include "ui/main/screen_saver_watch.h"
#include "ui/main/unlock_prompt.h"

namespace {

QString caption() {
  return QCoreApplication::translate("LockController", "锁定");
}

}  // namespace

LockController::LockController(LockHost& host, ShownRows& rows)
    : QObject(&host.lockedWindow()), host_(host), rows_(rows), windows_(host.lockedWindow()) {
  setObjectName(QStringLiteral("锁定"));
  idle_ = new IdlePolicy(host.layoutPath(), this);
  connect(idle_, &IdlePolicy::idle, this, &LockController::lockWhenAway);
  // Input calls a waiting automatic lock off; a window that held it back and has closed without any
  // input lets it come now.
  connect(idle_, &IdlePolicy::inputSeen, this, [this] { pending_ = false; });
  connect(idle_, &IdlePolicy::windowHidden, this, [this] {
    if (pending_) {
      QTimer::singleShot(0, this, &LockController::lockWhenAway);
    }
  });

  screenSaver_ = new ScreenSaverWatch(this);
  connect(screenSaver_, &ScreenSaverWatch::activated, this, &LockController::lockWhenAway);

  unlockPrompt_ = new UnlockPrompt(host.dataFolder(), host.prompter(), windows_, this);
  connect(unlockPrompt_, &UnlockPrompt::unlocked, this, &LockController::unlock);
  connect(unlockPrompt_, &UnlockPrompt::gaveUp, this, [this] { host_.endProgram(); });

  connect(host.command(MainCommand::Lock), &QAction::triggered, this, &LockController::lockNow);
}

LockController::~LockController() = default;

bool LockController::passwordSet() const {
  return !host_.dataFolder().vault().masterPassword().empty();
}

void LockController::lockNow() {
  if (locked_) {
    return;
  }
  if (!passwordSet()) {
    host_.prompter().messageBox(tr("没有设置密码，无法锁定。\r\n\r\n请先通过“修改密码”设置密码。"), caption(),
                                PromptIcon::Information, PromptButtons::Ok);
    return;
  }
  const LockHold hold = windows_.whatHoldsTheLock();
  if (hold == LockHold::RunningCommand) {
    return;
  }
  if (hold == LockHold::TypedChanges) {
    const PromptAnswer answer =
        host_.prompter().messageBox(tr("帐号窗口中有尚未保存的内容，锁定后这些内容将会丢失。\r\n\r\n确实要锁定吗？"),
                                    caption(), PromptIcon::Question, PromptButtons::YesNoDefaultNo);
    if (answer != PromptAnswer::Yes || windows_.whatHoldsTheLock() == LockHold::RunningCommand) {
      return;
    }
  }
  lock();
}

void LockController::lockWhenAway() {
  if (locked_ || !passwordSet()) {
    return;
  }
  if (windows_.whatHoldsTheLock() != LockHold::Nothing) {
    pending_ = true;
    return;
  }
  lock();
}

void LockController::lock() {
  QWidget& window = host_.lockedWindow();
  shown_ = rows_.view();
  QWidget* focus = QApplication::focusWidget();
  focus_ = focus != nullptr && window.isAncestorOf(focus) ? focus : nullptr;

  windows_.closeAll();
  window.hide();
  rows_.clearLists();
  locked_ = true;
  pending_ = false;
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
}
