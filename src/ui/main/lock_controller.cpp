#include "ui/main/lock_controller.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <QCoreApplication>

#include "store/data_folder.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/master_password_prompt.h"
#include "ui/dialogs/move_dialog.h"
#include "ui/dialogs/prompter.h"
#include "ui/main/account_panel.h"
#include "ui/main/group_panel.h"
#include "ui/main/layout_file.h"
#include "ui/main/main_window.h"
#include "ui/main/screen_saver_watch.h"
#include "vault/password_vault.h"

namespace {

QString caption() {
  return QCoreApplication::translate("LockController", "锁定");
}

QString lockedCaption() {
  return QCoreApplication::translate("LockController", "Quorvel已锁定");
}

QString lockedPrompt() {
  return QCoreApplication::translate("LockController",
                                     "Quorvel已锁定，请输入密码解锁。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
}

// Restarting the timer on every mouse move would cost more than the second it may be off by.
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

// The windows in front of the main window that the lock deals with: shown, and not a tooltip.
QList<QWidget*> openWindows(const QWidget& mainWindow) {
  QList<QWidget*> open;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != &mainWindow && window->isVisible() && window->windowType() != Qt::ToolTip) {
      open.push_back(window);
    }
  }
  return open;
}

}  // namespace

LockController::LockController(MainWindow& window, GroupPanel& groups, AccountPanel& accounts)
    : QObject(&window), window_(window), groups_(groups), accounts_(accounts) {
  setObjectName(QStringLiteral("锁定"));
  idleMinutes_ = readOption(window.layoutPath(), lockMinutesKey, defaultLockMinutes, 0, maximumLockMinutes);
  idleTimer_.setSingleShot(true);
  idleTimer_.setInterval(idleMinutes_ * 60 * 1000);
  connect(&idleTimer_, &QTimer::timeout, this, &LockController::lockWhenAway);
  restartIdleTimer();
  qApp->installEventFilter(this);

  screenSaver_ = new ScreenSaverWatch(this);
  connect(screenSaver_, &ScreenSaverWatch::activated, this, &LockController::lockWhenAway);
  connect(window.command(MainCommand::Lock), &QAction::triggered, this, &LockController::lockNow);
}

LockController::~LockController() {
  qApp->removeEventFilter(this);
}

void LockController::lockNow() {
  if (locked_) {
    return;
  }
  if (window_.vault().masterPassword().empty()) {
    window_.prompter().messageBox(tr("没有设置密码，无法锁定。\r\n\r\n请先通过“修改密码”设置密码。"), caption(),
                                  PromptIcon::Information, PromptButtons::Ok);
    return;
  }
  const Hold hold = whatHoldsTheLock();
  if (hold == Hold::RunningCommand) {
    return;
  }
  if (hold == Hold::TypedChanges) {
    const PromptAnswer answer =
        window_.prompter().messageBox(tr("帐号窗口中有尚未保存的内容，锁定后这些内容将会丢失。\r\n\r\n确实要锁定吗？"),
                                      caption(), PromptIcon::Question, PromptButtons::YesNoDefaultNo);
    if (answer != PromptAnswer::Yes || whatHoldsTheLock() == Hold::RunningCommand) {
      return;
    }
  }
  lock();
}

void LockController::lockWhenAway() {
  if (locked_ || window_.vault().masterPassword().empty()) {
    return;
  }
  if (whatHoldsTheLock() != Hold::Nothing) {
    pending_ = true;
    return;
  }
  lock();
}

LockController::Hold LockController::whatHoldsTheLock() const {
  Hold hold = Hold::Nothing;
  for (QWidget* window : openWindows(window_)) {
    if (window->windowType() == Qt::Popup || !window->isModal()) {
      continue;  // a pop-up menu, a drop-down list or a window beside the main one just closes
    }
    if (const auto* dialog = qobject_cast<AccountDialog*>(window)) {
      if (dialog->hasTypedChanges()) {
        hold = Hold::TypedChanges;
      }
      continue;
    }
    if (qobject_cast<MoveDialog*>(window) != nullptr || qobject_cast<AboutWindow*>(window) != nullptr) {
      continue;
    }
    return Hold::RunningCommand;
  }
  return hold;
}

void LockController::closeOpenWindows() {
  for (QWidget* window : openWindows(window_)) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->reject();
    } else {
      window->close();
    }
  }
}

void LockController::lock() {
  QTableWidget& accountList = *window_.accountList();
  groupRow_ = groups_.selectedGroupRow();
  accountRows_ = accounts_.selectedAccountRows();
  accountScroll_ = accountList.verticalScrollBar()->value();
  QWidget* focus = QApplication::focusWidget();
  focus_ = focus != nullptr && window_.isAncestorOf(focus) ? focus : nullptr;

  closeOpenWindows();
  window_.hide();
  groups_.clearGroupList();
  accounts_.clearAccountList();
  locked_ = true;
  pending_ = false;
  idleTimer_.stop();
  // The password box is the only window while locked: closing it must not end the program.
  quitOnLastWindowClosed_ = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // Nothing is read or written while locked; the password that deciphers everything goes first.
  window_.dataFolder().lock();
  emit window_.locked();
  // Asked once the dialogs just closed have returned from their own event loops and are gone, with
  // every text they showed.
  unwindWaits_ = 0;
  QTimer::singleShot(0, this, &LockController::askForPassword);
}

void LockController::askForPassword() {
  // An account dialog whose event loop has not yet returned still exists, with the texts it showed;
  // the box waits a few passes for it to go.
  if (!window_.findChildren<AccountDialog*>().isEmpty() && ++unwindWaits_ < 100) {
    QTimer::singleShot(0, this, &LockController::askForPassword);
    return;
  }
  if (askUntilUnlocked(window_.dataFolder(), window_.prompter(), lockedCaption(), lockedPrompt())) {
    unlock();
  } else {
    window_.exitProgram();
  }
}

void LockController::unlock() {
  locked_ = false;
  groups_.refillGroupList();
  if (groupRow_ > 0) {
    groups_.setCurrentGroupRow(groupRow_);
  }
  QTableWidget& accountList = *window_.accountList();
  QItemSelectionModel& selection = *accountList.selectionModel();
  for (const int row : accountRows_) {
    if (row < accountList.rowCount()) {
      selection.select(accountList.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  if (selection.hasSelection()) {
    selection.setCurrentIndex(selection.selectedRows().front(), QItemSelectionModel::NoUpdate);
  }
  accountList.verticalScrollBar()->setValue(accountScroll_);

  window_.show();
  window_.raise();
  window_.activateWindow();
  (focus_ != nullptr ? focus_.data() : static_cast<QWidget*>(&accountList))->setFocus();
  QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
  restartIdleTimer();
}

bool LockController::eventFilter(QObject* watched, QEvent* event) {
  if (isInput(event->type())) {
    noteInput();
  } else if (event->type() == QEvent::Hide && pending_ && watched->isWidgetType() &&
             static_cast<QWidget*>(watched)->isWindow()) {
    // A window that held the lock back has closed without any input: the lock comes now.
    QTimer::singleShot(0, this, &LockController::lockWhenAway);
  }
  return QObject::eventFilter(watched, event);
}

void LockController::noteInput() {
  pending_ = false;
  if (locked_) {
    return;
  }
  if (!idleTimer_.isActive() || sinceRestart_.elapsed() >= kRestartEveryMs) {
    restartIdleTimer();
  }
}

void LockController::restartIdleTimer() {
  if (idleMinutes_ == 0 || locked_) {
    return;
  }
  idleTimer_.start();
  sinceRestart_.restart();
}
