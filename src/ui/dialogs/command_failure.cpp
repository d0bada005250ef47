#include "ui/dialogs/command_failure.h"

#include <QCoreApplication>

#include "platform/file_system.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"

QString systemErrorText(int error) {
  return toQString(platform::errorText(error));
}

void showCommandFailure(Prompter& prompter, const QString& notDone, const QString& caption, const Outcome& outcome) {
  // What was not done, then why: the separator is the language's own colon.
  prompter.messageBox(
      QCoreApplication::translate("CommandFailure", "%1：%2").arg(notDone, systemErrorText(outcome.error)), caption,
      PromptIcon::Warning, PromptButtons::Ok);
}
