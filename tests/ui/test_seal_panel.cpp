// 程序 › 封存数据… and 程序 › 解除封存… in the real main window on a data folder held by its session:
// sealing turns every file into ciphertext and unsealing gives back the old bytes, each through its
// question and the master password; only the command that applies can be chosen; the empty, a wrong
// or no password, a declined question and a folder without a master password change nothing; a
// command that does not reach the disk says why and changes nothing; About tells the folder's form;
// a new folder the wizard sealed can be unsealed only.
#include <gtest/gtest.h>

#include <optional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cheap_seal_cost.h"
#include "commit_failure_test_support.h"
#include "folder_snapshot.h"
#include "main_window_test_support.h"
#include "qt/prompt_check.h"
#include "store/seal_commands.h"
#include "ui/dialogs/about_window.h"
#include "ui/main/seal_panel.h"

namespace {

using namespace ui_test;

const QString kMaster = QStringLiteral("主密码");

const QString kSealCaption = QStringLiteral("封存数据");
const QString kSealQuestion = QStringLiteral(
    "封存后，数据文件夹里的每个文件都以主密码加密保存：没有主密码读不出任何内容，连分组和帐号的名称也读不出。"
    "旧版本的Quorvel不能读取封存的数据文件夹。\r\n\r\n是否封存？");
const QString kSealPrompt = QStringLiteral("请输入主密码，以封存数据文件夹。");
const QString kSealed = QStringLiteral("数据文件夹已封存。\r\n\r\n从现在起，没有主密码读不出其中的任何内容。");

const QString kUnsealCaption = QStringLiteral("解除封存");
const QString kUnsealQuestion = QStringLiteral(
    "解除封存后，帐号重新以旧的、较弱的格式保存：拿到数据文件夹的人不用密码就能看到分组和帐号的名称，"
    "其余内容也只有简单的加密。\r\n\r\n是否解除封存？");
const QString kUnsealPrompt = QStringLiteral("请输入主密码，以解除封存。");
const QString kUnsealed = QStringLiteral("已解除封存：数据文件夹恢复为旧的格式。");

// The records' own texts, which no file of a sealed folder may hold.
const QString kGroupName = QStringLiteral("网上银行");
const std::vector<QString> kAccountNames = {QStringLiteral("招商银行"), QStringLiteral("工商银行")};

class SealPanelTest : public MainWindowTest {
 protected:
  // The folder under `master` (the empty text: without a master password), held for writing and
  // unlocked as the start-up leaves it, with one group of two records, then the window on it.
  void openOn(const QString& master = kMaster, bool sealed = false) {
    vault.setPassword(gbk(master));
    ASSERT_TRUE(vault.writeVerifier());
    session.setSealCosts(cheapCost, cheapCost);
    ASSERT_TRUE(session.open(store::FolderAccess::Write));
    Text password = gbk(master);
    ASSERT_TRUE(session.unlockFolder(password));
    addGroup(kGroupName, kAccountNames);
    oldFormat = dataFolderFiles();
    if (sealed) {
      ASSERT_TRUE(store::sealFolder(session, gbk(master)));
    }
    openWindow();
  }

  // Every file of the data folder but the lock, with its bytes.
  FolderSnapshot dataFolderFiles() const {
    FolderSnapshot files = snapshotOf(data);
    files.erase("quorvel.lock");
    return files;
  }

  bool enabled(MainCommand command) const { return window->command(command)->isEnabled(); }

  // The record texts a file holds, in the code page and in UTF-8.
  static QStringList recordTextsIn(const std::string& bytes) {
    QStringList found;
    for (const QString& text : std::vector<QString>{kGroupName, kAccountNames[0], kAccountNames[1]}) {
      if (bytes.find(gbk(text)) != std::string::npos || bytes.find(text.toStdString()) != std::string::npos) {
        found << text;
      }
    }
    return found;
  }

  // The data folder line of the About window the window opens now.
  QString aboutSealedLine() {
    QString line;
    EXPECT_TRUE(whileModal([&] { trigger(MainCommand::About); },
                           [&](QWidget& about) {
                             if (auto* label = widget_driver::control<QLabel>(about, "标签_封存")) {
                               line = label->text();
                             }
                             about.close();
                           }));
    return line;
  }

  FolderSnapshot oldFormat;
};

TEST_F(SealPanelTest, SealingMakesEveryFileCiphertextAndUnsealingGivesBackTheOldBytes) {
  openOn();
  EXPECT_TRUE(enabled(MainCommand::SealFolder));
  EXPECT_FALSE(enabled(MainCommand::UnsealFolder));
  EXPECT_EQ(aboutSealedLine(), QStringLiteral("数据文件夹没有封存"));

  prompter.answerMessages({PromptAnswer::Yes});
  prompter.answerPasswords({kMaster});
  trigger(MainCommand::SealFolder);
  ASSERT_EQ(prompter.prompts().size(), 3u);
  EXPECT_TRUE(
      isMessageBox(prompter.prompts()[0], kSealQuestion, kSealCaption, PromptIcon::Question, PromptButtons::YesNo));
  EXPECT_EQ(prompter.prompts()[1].kind, RecordedPrompt::Kind::Password);
  EXPECT_EQ(prompter.prompts()[1].caption, kSealCaption);
  EXPECT_EQ(prompter.prompts()[1].text, kSealPrompt);
  EXPECT_TRUE(isMessageBox(prompter.prompts()[2], kSealed, kSealCaption, PromptIcon::Information, PromptButtons::Ok));
  EXPECT_EQ(prompter.unexpected(), 0);

  const FolderSnapshot sealed = dataFolderFiles();
  EXPECT_TRUE(sealed.contains("quorvel.key"));
  EXPECT_TRUE(sealed.contains("bsFsSs.qvs"));
  EXPECT_TRUE(sealed.contains("data1.qvs"));
  for (const auto& [name, bytes] : sealed) {
    EXPECT_TRUE(name.ends_with(".qvs") || name == "quorvel.key") << name << " is not sealed";
    EXPECT_TRUE(recordTextsIn(bytes).isEmpty()) << name << " shows " << recordTextsIn(bytes).join(' ').toStdString();
  }
  EXPECT_TRUE(session.isSealed());
  EXPECT_FALSE(enabled(MainCommand::SealFolder));
  EXPECT_TRUE(enabled(MainCommand::UnsealFolder));
  EXPECT_EQ(aboutSealedLine(), QStringLiteral("数据文件夹已封存"));
  // The window goes on reading the records, now through the folder's key.
  EXPECT_EQ(accountRows(), QStringList({"1 招商银行 id-招商银行", "2 工商银行 id-工商银行"}));

  prompter.clear();
  prompter.answerMessages({PromptAnswer::Yes});
  prompter.answerPasswords({kMaster});
  trigger(MainCommand::UnsealFolder);
  ASSERT_EQ(prompter.prompts().size(), 3u);
  EXPECT_TRUE(isMessageBox(prompter.prompts()[0], kUnsealQuestion, kUnsealCaption, PromptIcon::Question,
                           PromptButtons::YesNoDefaultNo));
  EXPECT_EQ(prompter.prompts()[1].kind, RecordedPrompt::Kind::Password);
  EXPECT_EQ(prompter.prompts()[1].caption, kUnsealCaption);
  EXPECT_EQ(prompter.prompts()[1].text, kUnsealPrompt);
  EXPECT_TRUE(
      isMessageBox(prompter.prompts()[2], kUnsealed, kUnsealCaption, PromptIcon::Information, PromptButtons::Ok));
  EXPECT_EQ(dataFolderFiles(), oldFormat) << "the old format, byte for byte";
  EXPECT_FALSE(session.isSealed());
  EXPECT_TRUE(enabled(MainCommand::SealFolder));
  EXPECT_FALSE(enabled(MainCommand::UnsealFolder));
  EXPECT_EQ(aboutSealedLine(), QStringLiteral("数据文件夹没有封存"));
}

// The command that does not apply is greyed and does nothing when triggered; carried out all the
// same, it says why it does nothing.
TEST_F(SealPanelTest, TheCommandThatDoesNotApplyIsGreyedAndSaysWhy) {
  const struct {
    const char* name;
    bool sealed;  // the folder's form for the case: sealed (by the store) on the way
    MainCommand greyed;
    void (SealPanel::*carryOut)();
    QString caption;
    QString text;
  } cases[] = {
      {"unsealing a folder not sealed", false, MainCommand::UnsealFolder, &SealPanel::unsealFolder, kUnsealCaption,
       QStringLiteral("数据文件夹没有封存。")},
      {"sealing a sealed folder", true, MainCommand::SealFolder, &SealPanel::sealFolder, kSealCaption,
       QStringLiteral("数据文件夹已经封存。")},
  };
  openOn();
  auto* panel = window->findChild<SealPanel*>();
  ASSERT_NE(panel, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sealed && !session.isSealed()) {
      ASSERT_TRUE(store::sealFolder(session, gbk(kMaster)));
      panel->enableApplicable();
    }
    const FolderSnapshot before = dataFolderFiles();
    prompter.clear();
    EXPECT_FALSE(enabled(c.greyed));
    trigger(c.greyed);
    EXPECT_TRUE(prompter.prompts().empty());
    (panel->*c.carryOut)();
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(isMessageBox(prompter.prompts()[0], c.text, c.caption, PromptIcon::Information, PromptButtons::Ok));
    EXPECT_EQ(dataFolderFiles(), before);
  }
}

// A folder the window opened under the empty password and without a group is a new one: the wizard
// seals it with its first password, and from then on only unsealing can be chosen.
TEST_F(SealPanelTest, OnceTheWizardHasSealedANewFolderOnlyUnsealingCanBeChosen) {
  vault.setPassword(Text());
  ASSERT_TRUE(vault.writeVerifier());
  session.setSealCosts(cheapCost, cheapCost);
  ASSERT_TRUE(session.open(store::FolderAccess::Write));
  ASSERT_TRUE(session.openWithoutPassword());
  openWindow();
  EXPECT_TRUE(enabled(MainCommand::SealFolder));
  const bool opened = whileModal([&] { trigger(MainCommand::ChangePassword); },
                                 [&](QWidget& wizard) {
                                   ASSERT_NE(wizard.findChild<QCheckBox*>(QStringLiteral("选择框_封存")), nullptr);
                                   for (const char* box : {"编辑框_密码1", "编辑框_密码2"}) {
                                     widget_driver::control<QLineEdit>(wizard, box)->setText(kMaster);
                                   }
                                   widget_driver::control<QPushButton>(wizard, "按钮_next")->click();
                                   widget_driver::control<QPushButton>(wizard, "按钮_next")->click();
                                 });
  ASSERT_TRUE(opened);
  EXPECT_TRUE(session.isSealed());
  EXPECT_FALSE(enabled(MainCommand::SealFolder));
  EXPECT_TRUE(enabled(MainCommand::UnsealFolder));
  EXPECT_EQ(aboutSealedLine(), QStringLiteral("数据文件夹已封存"));
}

// Each refusal: the prompts up to it, the last one exactly, and the folder as it was.
struct Refusal {
  const char* name;
  QString master;
  bool sealed;
  MainCommand command;
  std::vector<PromptAnswer> answers;
  std::vector<std::optional<QString>> passwords;
  size_t prompts;
  QString last;  // the text of the last prompt
  RecordedPrompt::Kind kind;
  PromptIcon icon;
};

const Refusal refusals[] = {
    {"SealingUnderTheEmptyPassword",
     kMaster,
     false,
     MainCommand::SealFolder,
     {PromptAnswer::Yes},
     {QString()},
     3,
     QStringLiteral("空密码不能封存数据文件夹，数据文件夹没有封存。"),
     RecordedPrompt::Kind::Message,
     PromptIcon::Warning},
    {"SealingUnderAWrongPassword",
     kMaster,
     false,
     MainCommand::SealFolder,
     {PromptAnswer::Yes},
     {QStringLiteral("主密")},
     3,
     QStringLiteral("密码错误，数据文件夹没有封存。"),
     RecordedPrompt::Kind::Message,
     PromptIcon::Warning},
    {"SealingWithThePasswordBoxCancelled",
     kMaster,
     false,
     MainCommand::SealFolder,
     {PromptAnswer::Yes},
     {std::nullopt},
     2,
     kSealPrompt,
     RecordedPrompt::Kind::Password,
     PromptIcon::Information},
    {"SealingDeclined",
     kMaster,
     false,
     MainCommand::SealFolder,
     {PromptAnswer::No},
     {},
     1,
     kSealQuestion,
     RecordedPrompt::Kind::Message,
     PromptIcon::Question},
    {"SealingAFolderWithoutAMasterPassword",
     QString(),
     false,
     MainCommand::SealFolder,
     {},
     {},
     1,
     QStringLiteral("数据文件夹还没有密码，不能封存：封存的数据文件夹必须有密码。\r\n\r\n"
                    "请先用“程序 › 修改密码”设置密码。"),
     RecordedPrompt::Kind::Message,
     PromptIcon::Warning},
    {"UnsealingUnderAWrongPassword",
     kMaster,
     true,
     MainCommand::UnsealFolder,
     {PromptAnswer::Yes},
     {QStringLiteral("wrong")},
     3,
     QStringLiteral("密码错误，数据文件夹仍然封存。"),
     RecordedPrompt::Kind::Message,
     PromptIcon::Warning},
    {"UnsealingUnderTheEmptyPassword",
     kMaster,
     true,
     MainCommand::UnsealFolder,
     {PromptAnswer::Yes},
     {QString()},
     3,
     QStringLiteral("密码错误，数据文件夹仍然封存。"),
     RecordedPrompt::Kind::Message,
     PromptIcon::Warning},
    {"UnsealingDeclined",
     kMaster,
     true,
     MainCommand::UnsealFolder,
     {PromptAnswer::No},
     {},
     1,
     kUnsealQuestion,
     RecordedPrompt::Kind::Message,
     PromptIcon::Question},
};

class SealRefusal : public SealPanelTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SealRefusal, ChangesNothing) {
  const Refusal& c = GetParam();
  openOn(c.master, c.sealed);
  const FolderSnapshot before = dataFolderFiles();
  for (PromptAnswer answer : c.answers) {
    prompter.answerMessages({answer});
  }
  for (const auto& password : c.passwords) {
    prompter.answerPasswords({password});
  }
  trigger(c.command);
  ASSERT_EQ(prompter.prompts().size(), c.prompts);
  const RecordedPrompt& last = prompter.prompts().back();
  EXPECT_EQ(last.kind, c.kind);
  EXPECT_EQ(last.text, c.last);
  if (last.kind == RecordedPrompt::Kind::Message) {
    EXPECT_EQ(last.icon, c.icon);
  }
  EXPECT_EQ(prompter.unexpected(), 0);
  EXPECT_EQ(dataFolderFiles(), before);
  EXPECT_EQ(session.isSealed(), c.sealed);
  EXPECT_EQ(vault.masterPassword(), gbk(c.master)) << "the master password stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, SealRefusal, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A command whose commit does not reach the disk: the warning names why, the folder keeps its form,
// byte for byte, and the window goes on reading it.
struct FailedCommand {
  const char* name;
  bool sealed;
  MainCommand command;
  const char* notDone;
  QString caption;
};

const FailedCommand failedCommands[] = {
    {"Sealing", false, MainCommand::SealFolder, "数据文件夹没有封存", kSealCaption},
    {"Unsealing", true, MainCommand::UnsealFolder, "数据文件夹仍然封存", kUnsealCaption},
};

class SealCommandFailure : public SealPanelTest, public ::testing::WithParamInterface<FailedCommand> {};

TEST_P(SealCommandFailure, SaysWhyAndKeepsTheFolderAsItWas) {
  const FailedCommand& command = GetParam();
  openOn(kMaster, command.sealed);
  const FolderSnapshot before = dataFolderFiles();
  for (const CommitFailure& failure : commitFailures) {
    SCOPED_TRACE(failure.name);
    prompter.clear();
    prompter.answerMessages({PromptAnswer::Yes});
    prompter.answerPasswords({kMaster});
    {
      FailingOperations failing(failure.error, failure.operation);
      trigger(command.command);
    }
    ASSERT_EQ(prompter.prompts().size(), 3u);
    const RecordedPrompt& warning = prompter.prompts()[2];
    EXPECT_TRUE(isMessageBox(warning, failureText(command.notDone, failure.error, warning.text), command.caption,
                             PromptIcon::Warning, PromptButtons::Ok));
    EXPECT_EQ(dataFolderFiles(), before);
    EXPECT_EQ(session.isSealed(), command.sealed);
    EXPECT_EQ(enabled(MainCommand::SealFolder), !command.sealed);
    EXPECT_EQ(enabled(MainCommand::UnsealFolder), command.sealed);
    groups->refillGroupList();
    EXPECT_EQ(accountRows(), QStringList({"1 招商银行 id-招商银行", "2 工商银行 id-工商银行"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SealCommandFailure, ::testing::ValuesIn(failedCommands),
                         [](const ::testing::TestParamInfo<FailedCommand>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
