// The program's entry: the window system, the two process-wide objects with their exit callback, the
// start-up sequence, the message loop.
#include <QApplication>

#include "app/message_loop.h"
#include "app/process_objects.h"
#include "app/startup.h"
#include "platform/run_directory.h"
#include "ui/dialogs/dialog_look.h"
#include "ui/dialogs/qt_prompter.h"

int main() {
  // The program reads no command line: Qt is given the program's name only.
  int qtArgc = 1;
  char name[] = "quorvel";
  char* qtArgv[] = {name, nullptr};
  QApplication application(qtArgc, qtArgv);
  // Windows closing during the start-up (the boxes, the wizard) must not end the program.
  application.setQuitOnLastWindowClosed(false);
  application.setFont(programFont(9));

  const Text runDirectory = platform::runDirectory();
  buildProcessObjects(runDirectory);

  QtPrompter prompter;
  Startup startup(runDirectory, processVault(), processStore(), prompter);
  startup.run();
  return runMessageLoop(application);
}
