// OpenWindows: the census of the program's windows open in front of the main window, as the lock
// sees them: what keeps it from locking now, and closing them all when it does.
//
// A window counts when it is shown and is no tooltip. Pop-up menus, drop-down lists and windows
// beside the main one (not modal) never hold the lock up: they just close with it. Of the modal
// ones, an account dialog holds typed changes or nothing, the move dialog and the About window hold
// nothing, and any other (a message box, the change-password wizard, the password generator) means
// a command is running.
#pragma once

class QWidget;

enum class LockHold { Nothing, TypedChanges, RunningCommand };

class OpenWindows {
 public:
  // `mainWindow` is not counted; it must outlive the census.
  explicit OpenWindows(const QWidget& mainWindow) : mainWindow_(mainWindow) {}

  // What keeps the program from locking now: a running command before typed changes.
  LockHold whatHoldsTheLock() const;
  // Closes every counted window: dialogs are rejected, the others closed.
  void closeAll() const;
  // True while an account dialog of the main window still exists (its event loop has not yet
  // returned), with the texts it showed.
  bool accountDialogsRemain() const;

 private:
  const QWidget& mainWindow_;
};
