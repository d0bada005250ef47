// The program's entry: the command line and the data folder it names, the window system and the
// language, the session on the data folder with its exit callback, the start-up sequence, the message
// loop.
#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "app/message_loop.h"
#include "app/process_objects.h"
#include "app/startup.h"
#include "ui/dialogs/dialog_look.h"
#include "ui/dialogs/language.h"
#include "ui/dialogs/qt_prompter.h"

int main(int argc, char** argv) {
  const app::CommandLine commandLine = app::parseCommandLine(argc, argv);
  if (!commandLine.error.empty()) {
    std::fprintf(stderr, "quorvel: %s\nTry 'quorvel --help'.\n", commandLine.error.c_str());
    return 2;
  }
  const store::DataLocation location =
      store::chooseDataLocation(store::systemDataLocationInputs(commandLine.dataDirectory));
  if (commandLine.help) {
    std::fputs(app::helpText("quorvel", location).c_str(), stdout);
    return 0;
  }
  // The folder and its parents are made by the start-up, whose message box names the folder and
  // says what is wrong with it (a file in its place, no permission).
  if (location.folder.empty()) {
    std::fputs("quorvel: no home folder to keep the data in; name one with --data DIR\n", stderr);
    return 1;
  }

  // Qt is given the program's name only: the options above are the program's own.
  int qtArgc = 1;
  char name[] = "quorvel";
  char* qtArgv[] = {name, nullptr};
  QApplication application(qtArgc, qtArgv);
  // Windows closing during the start-up (the boxes, the wizard) must not end the program.
  application.setQuitOnLastWindowClosed(false);
  application.setFont(programFont(9));
  application.setDesktopFileName(QStringLiteral("com.example.quorvel"));
  // English for an English locale, the program's own Chinese for every other; before any widget.
  const InstalledLanguage language(languageFromEnvironment());
  if (!language.loaded()) {
    std::fputs("quorvel: the English translation could not be loaded; the program speaks Chinese\n", stderr);
  }

  buildProcessObjects(location.folder);

  QtPrompter prompter;
  Startup startup(location.folder, processDataFolder(), prompter);
  startup.run();
  return runMessageLoop(application);
}
