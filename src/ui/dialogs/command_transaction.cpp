#include "ui/dialogs/command_transaction.h"

#include <cerrno>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_transaction.h"
#include "ui/dialogs/prompter.h"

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
  return QString::fromStdString(platform::toUtf8(platform::errorText(error)));
}

void showCommandFailure(Prompter& prompter, const QString& notDone, const QString& caption, int error) {
  prompter.messageBox(notDone + QStringLiteral("：") + systemErrorText(error), caption, PromptIcon::Warning,
                      PromptButtons::Ok);
}
