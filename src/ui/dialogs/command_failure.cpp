#include "ui/dialogs/command_failure.h"

#include "platform/file_system.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"

QString systemErrorText(int error) {
  return toQString(platform::errorText(error));
}

void showCommandFailure(Prompter& prompter, const QString& notDone, const QString& caption, const Outcome& outcome) {
  prompter.messageBox(notDone + QStringLiteral("：") + systemErrorText(outcome.error), caption, PromptIcon::Warning,
                      PromptButtons::Ok);
}
