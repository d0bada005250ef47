// LockHost: what the main window gives the lock (lock_controller.h): the session whose master
// password it drops and proves again, the prompter, its command, the layout file with the idle time,
// the window it hides while locked, and the ways to announce the lock and to end the program.
#pragma once

#include "platform/text.h"
#include "ui/main/main_commands.h"

class Prompter;
class QAction;
class QWidget;

namespace store {
class DataFolder;
}

class LockHost {
 public:
  virtual ~LockHost() = default;

  virtual store::DataFolder& dataFolder() const = 0;
  virtual Prompter& prompter() const = 0;
  virtual QAction* command(MainCommand which) const = 0;
  virtual const Text& layoutPath() const = 0;
  // The main window: hidden while locked, shown again after the right password.
  virtual QWidget& lockedWindow() = 0;
  // Tells whatever keeps deciphered texts of its own that the program has just locked.
  virtual void announceLocked() = 0;
  // Ends the program (the user cancelled the password box).
  virtual void endProgram() = 0;
};
