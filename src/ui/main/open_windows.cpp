#include "ui/main/open_windows.h"

#include <QApplication>
#include <QList>
#include <QWidget>

#include "ui/dialogs/about_window.h"
#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/move_dialog.h"

namespace {

QList<QWidget*> countedWindows(const QWidget& mainWindow) {
  QList<QWidget*> open;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != &mainWindow && window->isVisible() && window->windowType() != Qt::ToolTip) {
      open.push_back(window);
    }
  }
  return open;
}

}  // namespace

LockHold OpenWindows::whatHoldsTheLock() const {
  LockHold hold = LockHold::Nothing;
  for (QWidget* window : countedWindows(mainWindow_)) {
    if (window->windowType() == Qt::Popup || !window->isModal()) {
      continue;  // a pop-up menu, a drop-down list or a window beside the main one just closes
    }
    if (const auto* dialog = qobject_cast<AccountDialog*>(window)) {
      if (dialog->hasTypedChanges()) {
        hold = LockHold::TypedChanges;
      }
      continue;
    }
    if (qobject_cast<MoveDialog*>(window) != nullptr || qobject_cast<AboutWindow*>(window) != nullptr) {
      continue;
    }
    return LockHold::RunningCommand;
  }
  return hold;
}

void OpenWindows::closeAll() const {
  for (QWidget* window : countedWindows(mainWindow_)) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->reject();
    } else {
      window->close();
    }
  }
}

bool OpenWindows::accountDialogsRemain() const {
  return !mainWindow_.findChildren<AccountDialog*>().isEmpty();
}
