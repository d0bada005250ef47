#include "app/startup.h"

#include <cerrno>
#include <utility>

#include <QCoreApplication>

#include "profile/data_folder_names.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "store/data_folder.h"
#include "ui/dialogs/change_password_wizard.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/master_password_prompt.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/main/main_panels.h"

namespace {

QString gateCaption() {
  return QCoreApplication::translate("Startup", "密码验证");
}

QString firstPrompt() {
  return QCoreApplication::translate("Startup", "请输入密码。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
}

}  // namespace

Startup::Startup(Text runDirectory, store::DataFolder& folder, Prompter& prompter)
    : runDirectory_(std::move(runDirectory)), folder_(folder), prompter_(prompter) {
  openWizard = [this] {
    ChangePasswordWizard wizard(folder_, prompter_);
    wizard.exec();
  };
  installPanels = installMainPanels;
}

Startup::~Startup() = default;

void Startup::run() {
  // Nothing reads the data folder before it is known to be usable, held by this program alone, and
  // back in the state of the last command that reached the disk whole; before any password or record
  // enters the process, no other process of the user may read its memory.
  if (const Outcome opened = folder_.open(store::FolderAccess::Write); !opened) {
    if (opened.error == EWOULDBLOCK) {
      prompter_.messageBox(tr("Quorvel已经在运行，同一份数据不能同时由两个Quorvel打开。"), QStringLiteral("Quorvel"),
                           PromptIcon::Warning, PromptButtons::Ok);
    } else {
      reportUnusableDataFolder(opened);
    }
    return;
  }
  tellAboutTrust();
  // The folder was just proved usable: should it vanish now, the next read or write says so.
  static_cast<void>(platform::setCurrentDirectory(platform::withoutTrailingSlash(folder_.dataDirectory())));
  if (folder_.firstPasswordNeeded() && !askFirstRunQuestion()) {
    return;
  }
  if (!passGate()) {
    return;
  }
  window_ = std::make_unique<MainWindow>(folder_, prompter_, profile::layoutPathOf(runDirectory_), installPanels);
  window_->show();
}

void Startup::reportUnusableDataFolder(const Outcome& failure) {
  // Whatever step failed (making a folder above it, the lock file, the recovery, the verifier), the
  // user can act only on the data folder: it is the one the warning names, with the system's reason.
  const Outcome unusable =
      Outcome::failure(failure.error, "use " + platform::withoutTrailingSlash(folder_.dataDirectory()));
  prompter_.messageBox(tr("%1\r\n\r\n程序将会结束。").arg(describe(unusable)), QStringLiteral("Quorvel"),
                       PromptIcon::Warning, PromptButtons::Ok);
}

void Startup::tellAboutTrust() {
  if (folder_.ownershipUnchecked()) {
    prompter_.messageBox(tr("数据文件夹所在的文件系统（例如 FAT、exFAT 格式的U盘）不记录文件的所有者和权限，"
                            "无法确认别人没有改动过其中的文件。"),
                         QStringLiteral("Quorvel"), PromptIcon::Information, PromptButtons::Ok);
  }
  if (const Text owner = store::foreignHomeOwner(); !owner.empty()) {
    prompter_.messageBox(tr("Quorvel正以 root 身份运行，而主文件夹（HOME）属于用户 %1：在那里写入的文件将属于 root。")
                             .arg(QString::fromStdString(owner)),
                         QStringLiteral("Quorvel"), PromptIcon::Warning, PromptButtons::Ok);
  }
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
    return !folder_.firstPasswordNeeded() || askFirstRunQuestion();
  }
  // Without the verifier the gate would ask for a password that nothing opens: a verifier that
  // cannot be written ends the start-up as an unusable folder does.
  if (const Outcome written = folder_.setFirstPassword(Text()); !written) {
    reportUnusableDataFolder(written);
    return false;
  }
  return true;
}

bool Startup::passGate() {
  return folder_.openWithoutPassword() || askUntilUnlocked(folder_, prompter_, gateCaption(), firstPrompt());
}
