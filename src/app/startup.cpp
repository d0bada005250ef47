#include "app/startup.h"

#include <utility>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/run_directory.h"
#include "store/account_store.h"
#include "ui/dialogs/change_password_wizard.h"
#include "ui/dialogs/prompter.h"
#include "ui/main/group_panel.h"
#include "vault/password_vault.h"

namespace {

const QString kGateCaption = QStringLiteral("密码验证");
const QString kFirstPrompt = QStringLiteral("请输入密码。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
const QString kRetryPrompt = QStringLiteral("密码错误！请重新输入。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");

}  // namespace

bool tryPassword(PasswordVault& vault, const Text& candidate) {
  vault.setPassword(candidate);
  return vault.checkPassword();
}

Startup::Startup(Text runDirectory, PasswordVault& vault, AccountStore& store, Prompter& prompter)
    : runDirectory_(std::move(runDirectory)), vault_(vault), store_(store), prompter_(prompter) {
  openWizard = [this] {
    ChangePasswordWizard wizard(vault_, store_, prompter_, nullptr);
    wizard.exec();
  };
  installPanels = installMainPanels;
}

Startup::~Startup() = default;

void Startup::run() {
  prepareDataDirectory();
  if (!holdDataDirectory()) {
    return;
  }
  if (!vault_.verifierExists()) {
    askFirstRunQuestion();
  }
  if (!passGate()) {
    return;
  }
  window_ = std::make_unique<MainWindow>(vault_, store_, prompter_, runDirectory_, installPanels);
  window_->show();
}

void Startup::prepareDataDirectory() {
  const Text dataDirectory = runDirectory_ + "/data";
  if (!platform::setCurrentDirectory(dataDirectory)) {
    platform::createDirectory(dataDirectory);
  }
}

bool Startup::holdDataDirectory() {
  // Two programs on one data folder would overwrite each other's records. When the lock cannot even
  // be made (an unwritable folder), the start goes on: nothing could be written there anyway.
  if (lock_.acquire(platform::dataDirectoryOf(runDirectory_)) != platform::InstanceLock::Result::HeldByAnother) {
    return true;
  }
  prompter_.messageBox(QStringLiteral("Quorvel已经在运行，同一份数据不能同时由两个Quorvel打开。"),
                       QStringLiteral("Quorvel"), PromptIcon::Warning, PromptButtons::Ok);
  return false;
}

void Startup::askFirstRunQuestion() {
  const PromptAnswer answer = prompter_.messageBox(
      QStringLiteral("看样子，您是首次运行Quorvel。\r\nQuorvel还没有设置密码。设置密码可以提高您的安全性，"
                     "防止储存于Quorvel的数据被偷窥。\r\n\r\n是否设置密码？"),
      QStringLiteral("首次运行"), PromptIcon::Question, PromptButtons::YesNo);
  if (answer == PromptAnswer::Yes) {
    openWizard();
    return;
  }
  vault_.setPassword(Text());
  vault_.writeVerifier();
}

bool Startup::passGate() {
  if (tryPassword(vault_, Text())) {
    return true;
  }
  QString prompt = kFirstPrompt;
  for (;;) {
    const std::optional<QString> entered = prompter_.passwordBox(kGateCaption, prompt);
    if (!entered) {
      return false;
    }
    if (tryPassword(vault_, platform::fromUtf8(entered->toStdString()))) {
      return true;
    }
    prompt = kRetryPrompt;
  }
}
