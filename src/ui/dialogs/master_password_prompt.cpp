#include "ui/dialogs/master_password_prompt.h"

#include <algorithm>
#include <optional>
#include <string>

#include <QByteArray>

#include "platform/code_page.h"
#include "platform/memory_privacy.h"
#include "store/data_folder.h"
#include "ui/dialogs/password_box.h"
#include "ui/dialogs/prompter.h"

namespace {

// Overwrites the characters of `text` when this copy is their only holder (writing to a shared one
// would only make a private copy first), then lets go of them.
void overwrite(QString& text) {
  if (text.isDetached()) {
    std::fill(text.begin(), text.end(), QChar(u'\0'));
  }
  text.clear();
}

void overwrite(QByteArray& bytes) {
  if (bytes.isDetached()) {
    std::fill(bytes.begin(), bytes.end(), '\0');
  }
  bytes.clear();
}

}  // namespace

Text takeTypedSecret(QString& typed) {
  QByteArray utf8 = typed.toUtf8();
  overwrite(typed);
  std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  overwrite(utf8);
  Text secret = platform::fromUtf8(bytes);
  platform::wipe(bytes);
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
    prompt = PasswordBox::wrongPasswordPrompt();
  }
}
