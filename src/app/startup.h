// Startup: the start-up sequence and the password gate.
//
// run() opens the session on the data folder for writing (store/data_folder.h: the process made
// undumpable first, the folder created when missing and proved writable, its lock taken, a command a
// crash interrupted there finished or thrown away) and makes the folder current. It asks the
// first-run question when the folder has no master password yet (Yes opens the change-password
// wizard, and asks again when the wizard closed without setting a password; No sets the empty
// password), then admits the user only with the right master password, and finally opens the main
// window. A master password that is empty is never asked for. Cancelling the password box ends the
// start-up with no window open and nothing written, which ends the program.
//
// A data folder that cannot be created or written, whose interrupted command cannot be recovered, or
// where the first run's verifier cannot be written, ends the start-up after one warning that names
// the folder and the system's reason; another program holding the folder ends it after one warning
// that Quorvel is running already. Neither asks anything or writes anything. A folder on a file system
// that keeps no owners (a FAT stick), or a run as root with a HOME of another user, is told in one
// box each, after which the start-up goes on.
//
// The wizard it opens and the panels of the main window are replaceable, so tests can script them; by
// default they are the real ChangePasswordWizard (modal) and the group and account panels. The main
// window is shown and owned by the Startup.
#pragma once

#include <QCoreApplication>
#include <functional>
#include <memory>

#include "platform/outcome.h"
#include "platform/text.h"
#include "ui/main/main_window.h"

class Prompter;

namespace store {
class DataFolder;
}

class Startup {
  Q_DECLARE_TR_FUNCTIONS(Startup)

 public:
  // Nothing given is owned; all must outlive the Startup. `folder` is the session on
  // runDirectory + "/data/"; the layout file is looked for in runDirectory.
  Startup(Text runDirectory, store::DataFolder& folder, Prompter& prompter);
  ~Startup();

  // Opens the change-password wizard modally and returns when it has closed.
  std::function<void()> openWizard;
  // Builds the main window's panels (see MainWindow::PanelInstaller); the group and account panels
  // by default.
  MainWindow::PanelInstaller installPanels;

  // The start-up sequence. Returns once the main window is open, or when the user has given up at
  // the password gate, the data folder is unusable or another program holds it (no window is open
  // then).
  void run();

  // The main window once opened; nullptr before, and when the start-up ended without one.
  MainWindow* mainWindow() const { return window_.get(); }

 private:
  void reportUnusableDataFolder(const Outcome& failure);
  void tellAboutTrust();
  // Asked again for as long as the wizard closes without setting a password. False when the
  // start-up must end: the empty password's verifier could not be written.
  bool askFirstRunQuestion();
  bool passGate();

  Text runDirectory_;
  store::DataFolder& folder_;
  Prompter& prompter_;
  std::unique_ptr<MainWindow> window_;
};
