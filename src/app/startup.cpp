#include "app/startup.h"

#include <cerrno>
#include <utility>

#include <QCoreApplication>

#include "app/data_folder.h"
#include "platform/file_system.h"
#include "platform/memory_privacy.h"
#include "platform/paths.h"
#include "profile/data_folder_names.h"
#include "profile/file_transaction.h"
#include "store/account_store.h"
#include "ui/dialogs/change_password_wizard.h"
#include "ui/dialogs/group_list_access.h"
#include "ui/dialogs/password_box.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/main/group_panel.h"
#include "vault/password_vault.h"

namespace {

QString gateCaption() {
  return QCoreApplication::translate("Startup", "密码验证");
}

QString firstPrompt() {
  return QCoreApplication::translate("Startup", "请输入密码。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
}

}  // namespace

bool tryPassword(PasswordVault& vault, const Text& candidate) {
  vault.setPassword(candidate);
  return vault.checkPassword();
}

Startup::Startup(Text runDirectory, PasswordVault& vault, AccountStore& store, Prompter& prompter)
    : runDirectory_(std::move(runDirectory)), vault_(vault), store_(store), prompter_(prompter) {
  openWizard = [this] {
    // The first run's wizard opens before the main window: there is no shown group to return to.
    const NoGroupList noGroups;
    ChangePasswordWizard wizard(vault_, store_, prompter_, noGroups);
    wizard.exec();
  };
  installPanels = installMainPanels;
}

Startup::~Startup() = default;

void Startup::run() {
  // Before any password or record enters the process: no other process of the user may read its
  // memory, and no core file will hold it. A kernel that refuses leaves the program as usable as
  // before, only less shielded, and the user could do nothing about it: nothing is said.
  static_cast<void>(platform::keepMemoryPrivate());
  // Nothing reads the data folder before it is known to be usable, held by this program alone, and
  // back in the state of the last command that reached the disk whole.
  const Text dataFolder = platform::withoutTrailingSlash(profile::dataDirectoryOf(runDirectory_));
  if (const int error = prepareDataFolder(dataFolder); error != 0) {
    reportUnusableDataFolder(error);
    return;
  }
  if (!holdDataDirectory()) {
    return;
  }
  if (const Outcome recovered = profile::recoverFileTransactions(dataFolder); !recovered) {
    reportUnusableDataFolder(recovered.error);
    return;
  }
  if (!vault_.verifierExists() && !askFirstRunQuestion()) {
    return;
  }
  if (!passGate()) {
    return;
  }
  window_ =
      std::make_unique<MainWindow>(vault_, store_, prompter_, profile::layoutPathOf(runDirectory_), installPanels);
  window_->show();
}

bool Startup::holdDataDirectory() {
  // Two programs on one data folder would overwrite each other's records, and the second one's
  // recovery would throw away the files the first one is about to commit.
  const Outcome locked = lock_.acquire(profile::lockPathIn(profile::dataDirectoryOf(runDirectory_)));
  if (locked) {
    return true;
  }
  if (locked.error == EWOULDBLOCK) {
    prompter_.messageBox(tr("Quorvel已经在运行，同一份数据不能同时由两个Quorvel打开。"), QStringLiteral("Quorvel"),
                         PromptIcon::Warning, PromptButtons::Ok);
    return false;
  }
  reportUnusableDataFolder(locked.error);
  return false;
}

void Startup::reportUnusableDataFolder(int error) {
  const Text path = platform::withoutTrailingSlash(profile::dataDirectoryOf(runDirectory_));
  const Text reason = platform::errorText(error != 0 ? error : EIO);
  prompter_.messageBox(
      tr("无法使用数据文件夹：%1\r\n%2\r\n\r\n程序将会结束。").arg(fileNameToQString(path), toQString(reason)),
      QStringLiteral("Quorvel"), PromptIcon::Warning, PromptButtons::Ok);
}

bool Startup::askFirstRunQuestion() {
  const PromptAnswer answer =
      prompter_.messageBox(tr("看样子，您是首次运行Quorvel。\r\nQuorvel还没有设置密码。设置密码可以提高您的安全性，"
                              "防止储存于Quorvel的数据被偷窥。\r\n\r\n是否设置密码？"),
                           tr("首次运行"), PromptIcon::Question, PromptButtons::YesNo);
  if (answer == PromptAnswer::Yes) {
    openWizard();
    // A wizard closed before it set a password leaves no verifier, and the gate would then refuse
    // every password: the question comes again instead.
    return vault_.verifierExists() || askFirstRunQuestion();
  }
  vault_.setPassword(Text());
  // Without the verifier the gate would ask for a password that nothing opens: a verifier that
  // cannot be written ends the start-up as an unusable folder does.
  if (const Outcome written = vault_.writeVerifier(); !written) {
    reportUnusableDataFolder(written.error);
    return false;
  }
  return true;
}

bool Startup::passGate() {
  if (tryPassword(vault_, Text())) {
    return true;
  }
  QString prompt = firstPrompt();
  for (;;) {
    const std::optional<QString> entered = prompter_.passwordBox(gateCaption(), prompt);
    if (!entered) {
      return false;
    }
    if (tryPassword(vault_, toText(*entered))) {
      return true;
    }
    prompt = PasswordBox::wrongPasswordPrompt();
  }
}
