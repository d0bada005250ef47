#include "ui/main/unlock_prompt.h"

#include <QCoreApplication>
#include <QTimer>

#include "ui/dialogs/master_password_prompt.h"
#include "ui/main/open_windows.h"

namespace {

QString lockedCaption() {
  return QCoreApplication::translate("LockController", "Quorvel已锁定");
}

QString lockedPrompt() {
  return QCoreApplication::translate("LockController",
                                     "Quorvel已锁定，请输入密码解锁。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
}

// How many passes of the event loop the box waits at most for a closed dialog to go.
constexpr int kMostWaits = 100;

}  // namespace

UnlockPrompt::UnlockPrompt(store::DataFolder& folder, Prompter& prompter, const OpenWindows& windows, QObject* parent)
    : QObject(parent), folder_(folder), prompter_(prompter), windows_(windows) {}

void UnlockPrompt::askSoon() {
  waits_ = 0;
  QTimer::singleShot(0, this, &UnlockPrompt::ask);
}

void UnlockPrompt::ask() {
  // An account dialog whose event loop has not yet returned still exists, with the texts it showed;
  // the box waits a few passes for it to go.
  if (windows_.closedDialogsRemain() && ++waits_ < kMostWaits) {
    QTimer::singleShot(0, this, &UnlockPrompt::ask);
    return;
  }
  if (askUntilUnlocked(folder_, prompter_, lockedCaption(), lockedPrompt())) {
    emit unlocked();
  } else {
    emit gaveUp();
  }
}
