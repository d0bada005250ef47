/*
 * Asks for the master password until the folder unlocks, turning each typed entry into text and
 * overwriting the typed copy at once.
 */
#include "ui/dialogs/master_password_prompt.h"

#include <optional>

#include "store/data_folder.h"
#include "ui/dialogs/password_box.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/wiped_text.h"

Text takeTypedSecret(QString& typed) {
  Text secret = secretToText(typed);
  overwrite(typed);
  return secret;
}

bool askUntilUnlocked(store::DataFolder& folder, Prompter& prompter, const QString& caption,
                      const QString& firstPrompt) {
  QString prompt = firstPrompt;
  for (;;) {
    std::optional<QString> entered = prompter.passwordBox(caption, prompt);
    if (!entered) {
      return false;
    }
    Text candidate = takeTypedSecret(*entered);
    if (folder.unlock(candidate)) {
      return true;
    }
    // Every box after the first shows the wrong-password prompt instead of `firstPrompt`.
    prompt = PasswordBox::wrongPasswordPrompt();
  }
}
