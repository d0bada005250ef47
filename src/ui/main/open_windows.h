// OpenWindows: the program's windows open in front of the main window, as the lock sees them: put
// away when it locks, and what it brings back when it is unlocked.
//
// A window counts when it is shown and is no tooltip. Nothing among them holds the lock up. An add or
// edit dialog holding typed changes is parked: hidden with everything typed in it, its command still
// waiting (AccountDialog::park), and shown again after the unlock. Every other dialog is rejected,
// which is the answer that changes nothing: a message box answers 否, or 确定 where it offers
// nothing else (qt_prompter.h), the change-password wizard, the password generator and the file
// dialogs cancel, a view or unchanged dialog closes. Pop-up menus, drop-down lists and windows beside
// the main one are closed.
#pragma once

#include <QList>
#include <QPointer>

class AccountDialog;
class QWidget;

class OpenWindows {
 public:
  // `mainWindow` is not counted; it must outlive the census.
  explicit OpenWindows(const QWidget& mainWindow) : mainWindow_(mainWindow) {}

  // Parks the dialogs with typed changes and closes every other counted window, as above.
  void putAway();
  // Shows the parked dialogs again, each in front of the main window as before.
  void bringBack();
  // Ends the parked dialogs without saving: the program is ending.
  void dropParked();
  // True while an account dialog of the main window that was closed still exists (its event loop
  // has not yet returned), with the texts it showed. Parked dialogs do not count.
  bool closedDialogsRemain() const;

 private:
  const QWidget& mainWindow_;
  QList<QPointer<AccountDialog>> parked_;
};
