/*
 * Carries out the seal and unseal commands on the data folder. Each checks the folder's form, asks
 * a Yes/No question, then checks the typed master password through askMasterPassword before
 * rewriting the folder under a wait cursor. enableApplicable keeps the two actions' enabled states
 * matching isSealed after every attempt, and each copy of the master password is wiped once used.
 */
#include "ui/main/seal_panel.h"

#include <optional>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "platform/memory_privacy.h"
#include "store/data_folder.h"
#include "store/seal_commands.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/master_password_prompt.h"
#include "ui/dialogs/prompter.h"
#include "ui/main/panel_host.h"

namespace {

QString sealCaption() {
  return QCoreApplication::translate("SealPanel", "封存数据");
}

QString unsealCaption() {
  return QCoreApplication::translate("SealPanel", "解除封存");
}

// The key derivation and the rewriting of every file take a while: the pointer says so meanwhile.
class BusyPointer {
 public:
  BusyPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
  // Restoring in the destructor puts the pointer back on every way out of the block, one restore
  // for each override.
  ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// Parented to the host's dialog parent, so the panel goes with the main window; enableApplicable
// runs last so the actions start out matching the folder's form.
SealPanel::SealPanel(PanelHost& window, store::DataFolder& folder)
    : QObject(window.dialogParent()), window_(window), folder_(folder) {
  setObjectName(QStringLiteral("SealPanel"));
  connect(window.command(MainCommand::SealFolder), &QAction::triggered, this, &SealPanel::sealFolder);
  connect(window.command(MainCommand::UnsealFolder), &QAction::triggered, this, &SealPanel::unsealFolder);
  // Connected after the window's own handler, so this runs once the wizard has closed.
  connect(window.command(MainCommand::ChangePassword), &QAction::triggered, this, &SealPanel::enableApplicable);
  enableApplicable();
}

void SealPanel::enableApplicable() {
  const bool sealed = folder_.isSealed();
  window_.command(MainCommand::SealFolder)->setEnabled(!sealed);
  window_.command(MainCommand::UnsealFolder)->setEnabled(sealed);
}

SealPanel::Answer SealPanel::askMasterPassword(const QString& caption, const QString& prompt) {
  std::optional<QString> typed = window_.prompter().passwordBox(caption, prompt);
  if (!typed) {
    return Answer::Cancelled;
  }
  // The typed text becomes a Text that is compared with the vault's master password and wiped
  // before returning, whichever answer it gives.
  Text password = takeTypedSecret(*typed);
  // Empty is tested first, so an empty typed password reports Empty even when the master password
  // is empty too.
  const Answer answer = password.empty()                               ? Answer::Empty
                        : password == folder_.vault().masterPassword() ? Answer::Right
                                                                       : Answer::Wrong;
  platform::wipe(password);
  return answer;
}

void SealPanel::sealFolder() {
  Prompter& prompter = window_.prompter();
  if (folder_.isSealed()) {
    prompter.messageBox(tr("数据文件夹已经封存。"), sealCaption(), PromptIcon::Information, PromptButtons::Ok);
    // The seal action was reachable although the folder is sealed, so the enabled states are
    // brought back in line.
    enableApplicable();
    return;
  }
  if (folder_.vault().masterPassword().empty()) {
    prompter.messageBox(tr("数据文件夹还没有密码，不能封存：封存的数据文件夹必须有密码。\r\n\r\n"
                           "请先用“程序 › 修改密码”设置密码。"),
                        sealCaption(), PromptIcon::Warning, PromptButtons::Ok);
    return;
  }
  if (prompter.messageBox(tr("封存后，数据文件夹里的每个文件都以主密码加密保存：没有主密码读不出任何内容，"
                             "连分组和帐号的名称也读不出。旧版本的Quorvel不能读取封存的数据文件夹。\r\n\r\n"
                             "是否封存？"),
                          sealCaption(), PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes) {
    return;
  }
  switch (askMasterPassword(sealCaption(), tr("请输入主密码，以封存数据文件夹。"))) {
    case Answer::Cancelled:
      return;
    case Answer::Empty:
      prompter.messageBox(tr("空密码不能封存数据文件夹，数据文件夹没有封存。"), sealCaption(), PromptIcon::Warning,
                          PromptButtons::Ok);
      return;
    case Answer::Wrong:
      prompter.messageBox(tr("密码错误，数据文件夹没有封存。"), sealCaption(), PromptIcon::Warning, PromptButtons::Ok);
      return;
    case Answer::Right:
      break;
  }
  // Given a value only so it can be declared outside the block; the block's end drops the wait
  // cursor before any message box appears.
  Outcome sealed = Outcome::success();
  {
    const BusyPointer busy;
    // A fresh copy of the master password is handed to the store and wiped once the rewrite
    // returns.
    Text password = folder_.vault().masterPassword();
    sealed = store::sealFolder(folder_, password);
    platform::wipe(password);
  }
  // Runs whatever the outcome, so the actions follow isSealed as the store left it.
  enableApplicable();
  if (!sealed) {
    showCommandFailure(prompter, tr("数据文件夹没有封存"), sealCaption(), sealed);
    return;
  }
  prompter.messageBox(tr("数据文件夹已封存。\r\n\r\n从现在起，没有主密码读不出其中的任何内容。"), sealCaption(),
                      PromptIcon::Information, PromptButtons::Ok);
}

void SealPanel::unsealFolder() {
  Prompter& prompter = window_.prompter();
  if (!folder_.isSealed()) {
    prompter.messageBox(tr("数据文件夹没有封存。"), unsealCaption(), PromptIcon::Information, PromptButtons::Ok);
    enableApplicable();
    return;
  }
  if (prompter.messageBox(tr("解除封存后，帐号重新以旧的、较弱的格式保存：拿到数据文件夹的人不用密码就能看到"
                             "分组和帐号的名称，其余内容也只有简单的加密。\r\n\r\n是否解除封存？"),
                          unsealCaption(), PromptIcon::Question, PromptButtons::YesNoDefaultNo) != PromptAnswer::Yes) {
    return;
  }
  switch (askMasterPassword(unsealCaption(), tr("请输入主密码，以解除封存。"))) {
    case Answer::Cancelled:
      return;
    // Unlike sealing, an empty password gets the same message as a wrong one, and the folder stays
    // sealed.
    case Answer::Empty:
    case Answer::Wrong:
      prompter.messageBox(tr("密码错误，数据文件夹仍然封存。"), unsealCaption(), PromptIcon::Warning,
                          PromptButtons::Ok);
      return;
    case Answer::Right:
      break;
  }
  Outcome unsealed = Outcome::success();
  {
    // The same shape as sealing: the wait cursor and the password copy end with the block, before
    // the outcome is shown.
    const BusyPointer busy;
    Text password = folder_.vault().masterPassword();
    unsealed = store::unsealFolder(folder_, password);
    platform::wipe(password);
  }
  enableApplicable();
  if (!unsealed) {
    showCommandFailure(prompter, tr("数据文件夹仍然封存"), unsealCaption(), unsealed);
    return;
  }
  prompter.messageBox(tr("已解除封存：数据文件夹恢复为旧的格式。"), unsealCaption(), PromptIcon::Information,
                      PromptButtons::Ok);
}
