/*
 * Puts away the windows shown in front of the main window when the lock comes on, and later either
 * brings back or ends the parked ones. putAway takes a census of shown top-level windows, parks
 * account dialogs with typed changes into parked_ and rejects or closes the rest. bringBack and
 * dropParked each empty parked_ in one step.
 */
#include "ui/main/open_windows.h"

#include <utility>

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "ui/dialogs/account_dialog.h"

namespace {

// The census is a list taken before any window is closed, leaving out the main window, hidden
// windows and tooltips.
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

void OpenWindows::putAway() {
  for (QWidget* window : countedWindows(mainWindow_)) {
    if (auto* account = qobject_cast<AccountDialog*>(window); account != nullptr && account->hasTypedChanges()) {
      account->park();
      parked_.push_back(account);
    } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->reject();
    } else {
      window->close();
    }
  }
}

void OpenWindows::bringBack() {
  // std::exchange leaves parked_ empty before any dialog is shown again; a QPointer whose dialog
  // was deleted meanwhile reads as null and is skipped.
  const QList<QPointer<AccountDialog>> parked = std::exchange(parked_, {});
  for (const QPointer<AccountDialog>& dialog : parked) {
    if (dialog != nullptr) {
      dialog->unpark();
    }
  }
}

void OpenWindows::dropParked() {
  const QList<QPointer<AccountDialog>> parked = std::exchange(parked_, {});
  for (const QPointer<AccountDialog>& dialog : parked) {
    if (dialog != nullptr) {
      dialog->reject();
    }
  }
}

bool OpenWindows::closedDialogsRemain() const {
  for (const AccountDialog* dialog : mainWindow_.findChildren<AccountDialog*>()) {
    if (!dialog->isParked()) {
      return true;
    }
  }
  return false;
}
