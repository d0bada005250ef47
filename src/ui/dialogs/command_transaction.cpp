#include "ui/dialogs/command_transaction.h"

#include <cerrno>

#include "platform/file_system.h"
#include "platform/file_transaction.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"

namespace {

// The reason of a failure that set no error of its own: the user still learns that a write failed.
int knownError(int error) {
  return error != 0 ? error : EIO;
}

}  // namespace

int runAsOneTransaction(const Text& dataDirectory, const std::function<bool()>& command) {
  platform::FileTransaction transaction(dataDirectory);
  if (!command()) {
    // Thrown away with the transaction: nothing the command wrote reaches the disk.
    return knownError(platform::lastError());
  }
  if (!transaction.commit()) {
    return knownError(platform::lastError());
  }
  return 0;
}

QString systemErrorText(int error) {
  return toQString(platform::errorText(error));
}

void showCommandFailure(Prompter& prompter, const QString& notDone, const QString& caption, int error) {
  prompter.messageBox(notDone + QStringLiteral("：") + systemErrorText(error), caption, PromptIcon::Warning,
                      PromptButtons::Ok);
}
