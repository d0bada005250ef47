// The start-up sequence on a fresh or prepared run folder: the first-run question with either answer,
// the wizard opened from it, the password gate with right, wrong and cancelled entries and the typed
// candidates wiped, a verifier under the empty password, a second program on the same data folder,
// and the message loop.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/message_loop.h"
#include "app/process_objects.h"
#include "app/startup.h"
#include "cheap_seal_cost.h"
#include "platform/instance_lock.h"
#include "profile/data_folder_names.h"
#include "qt/code_page_text.h"
#include "qt/prompt_check.h"
#include "qt/scripted_prompter.h"
#include "qt/widget_driver.h"
#include "store/account_store.h"
#include "store/data_folder.h"
#include "store/rekey.h"
#include "temp_folder.h"
#include "ui/dialogs/change_password_wizard.h"
#include "vault/password_vault.h"

namespace {

namespace fs = std::filesystem;

// The prompts must match these texts exactly, CRLF line ends included.
const QString kQuestion = QStringLiteral(
    "看样子，您是首次运行Quorvel。\r\nQuorvel还没有设置密码。设置密码可以提高您的安全性，防止储存于Quorvel的数据被偷窥"
    "。"
    "\r\n\r\n是否设置密码？");
const QString kFirstPrompt = QStringLiteral("请输入密码。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
const QString kRetryPrompt = QStringLiteral("密码错误！请重新输入。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    widget_driver::application();
    // Both seal costs are set to cheapCost before any test can seal the folder.
    session.setSealCosts(cheapCost, cheapCost);
  }

  std::string dataFolder() const { return folder.file("data"); }
  std::string verifier() const { return profile::verifierPathOf(folder.path()); }

  // A run folder whose verifier was written under `password`.
  void prepareVerifier(const QString& password) {
    fs::create_directory(dataFolder());
    PasswordVault writer(verifier());
    // Converted with gbk, the same form in which masterPassword holds a password typed at the
    // gate.
    writer.setPassword(gbk(password));
    ASSERT_TRUE(writer.writeVerifier());
  }

  // The wizard as the user works it: both boxes filled with `password`, Next, then Finish.
  void useWizardToSet(const QString& password) {
    // Replaces the start-up's wizard with one that fills both boxes while shown. The first Next
    // moves on and the second finishes, setting the password.
    startup.openWizard = [this, password] {
      ++wizardOpenings;
      ChangePasswordWizard wizard(session, prompter);
      wizard.show();
      wizard.findChild<QLineEdit*>(QStringLiteral("编辑框_密码1"))->setText(password);
      wizard.findChild<QLineEdit*>(QStringLiteral("编辑框_密码2"))->setText(password);
      auto* next = wizard.findChild<QPushButton*>(QStringLiteral("按钮_next"));
      next->click();
      next->click();
    };
  }

  // at() throws on an index past the recorded prompts instead of reading beyond them.
  const RecordedPrompt& prompt(size_t i) const { return prompter.prompts().at(i); }
  void expectGatePrompt(size_t i, const QString& text) const {
    ASSERT_LT(i, prompter.prompts().size());
    EXPECT_EQ(prompt(i).kind, RecordedPrompt::Kind::Password);
    EXPECT_EQ(prompt(i).caption, QStringLiteral("密码验证"));
    EXPECT_EQ(prompt(i).text, text);
  }
  bool windowOpen() const { return startup.mainWindow() != nullptr && startup.mainWindow()->isVisible(); }

  // Members are built in this order: the folder first, since the session needs its path; the
  // session before the vault and store references taken from it; the prompter before the start-up
  // that uses it.
  TempFolder folder;
  store::DataFolder session{profile::dataDirectoryOf(folder.path())};
  PasswordVault& vault = session.vault();
  AccountStore& store = session.store();
  ScriptedPrompter prompter;
  Startup startup{folder.path(), session, prompter};
  int wizardOpenings = 0;
};

TEST_F(StartupTest, FirstRunNoWritesTheEmptyVerifierAndOpensTheMainWindow) {
  EXPECT_FALSE(fs::exists(dataFolder()));
  // Runs at each prompt, so it checks the folder's state at the moment the question is shown.
  prompter.onPrompt = [&](const RecordedPrompt&) {
    EXPECT_TRUE(fs::is_directory(dataFolder())) << "the data folder exists before the question";
  };
  prompter.answerMessages({PromptAnswer::No});
  startup.run();

  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(
      isMessageBox(prompt(0), kQuestion, QStringLiteral("首次运行"), PromptIcon::Question, PromptButtons::YesNo));
  EXPECT_EQ(prompter.unexpected(), 0);
  EXPECT_TRUE(fs::exists(verifier()));
  EXPECT_TRUE(windowOpen());
  EXPECT_EQ(vault.masterPassword(), "");
}

// Run as root (sudo without -H) with the HOME of another user, the start-up says so once and goes on.
TEST_F(StartupTest, RootWithTheHomeOfAnotherUserIsToldOnceAndGoesOn) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root: the HOME is given to another user";
  }
  const std::string home = folder.file("home-of-nobody");
  fs::create_directory(home);
  // Hands the folder to a user other than root, so HOME belongs to someone else.
  ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
  const char* previous = std::getenv("HOME");
  const std::string restore = previous != nullptr ? previous : "";
  setenv("HOME", home.c_str(), 1);
  prepareVerifier(QString());
  prompter.answerMessages({PromptAnswer::Ok});
  startup.run();
  // HOME is restored before any assertion, because a failing ASSERT returns at once and would
  // leave it changed.
  setenv("HOME", restore.c_str(), 1);

  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompt(0).icon, PromptIcon::Warning);
  EXPECT_TRUE(prompt(0).text.startsWith(QStringLiteral("Quorvel正以 root 身份运行，而主文件夹（HOME）属于用户 ")))
      << prompt(0).text.toStdString();
  EXPECT_EQ(prompter.unexpected(), 0);
  EXPECT_TRUE(windowOpen());
}

TEST_F(StartupTest, FirstRunYesWithANewPasswordAsksForItExactlyOnce) {
  useWizardToSet(QStringLiteral("秘密"));
  prompter.answerMessages({PromptAnswer::Yes});
  // The wizard sets "秘密", and the gate then asks for it exactly once.
  prompter.answerPasswords({QStringLiteral("秘密")});
  startup.run();

  EXPECT_EQ(wizardOpenings, 1);
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompt(0).text, kQuestion);
  expectGatePrompt(1, kFirstPrompt);
  EXPECT_EQ(prompter.unexpected(), 0);
  EXPECT_TRUE(windowOpen());
  EXPECT_EQ(vault.masterPassword(), gbk(QStringLiteral("秘密")));
  EXPECT_TRUE(session.isSealed()) << "a new user's folder is sealed without asking";
}

// A wizard closed without setting a password leaves no verifier: the question comes again, as often as
// it takes, until the wizard sets one (or the user answers No, the test below).
TEST_F(StartupTest, FirstRunWizardClosedWithoutAPasswordAsksTheQuestionAgain) {
  const struct {
    const char* name;
    std::vector<PromptAnswer> answers;
    int wizardOpenings;
    const char* password;  // what the gate is then answered with, nothing when it is not shown
  } cases[] = {
      {"twice, then a password", {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes}, 3, "秘密"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh state: no data folder, no openings and no recorded prompts.
    fs::remove_all(dataFolder());
    wizardOpenings = 0;
    prompter.clear();
    // For example, three openings means two closes without a password; the third opening sets it.
    const int closesBeforeSetting = c.wizardOpenings - 1;
    startup.openWizard = [&] {
      if (++wizardOpenings > closesBeforeSetting && c.password != nullptr) {
        EXPECT_TRUE(store::changePassword(vault, store, gbk(QString::fromUtf8(c.password))));
      }
    };
    // Each answer is queued by its own call, in order.
    for (const PromptAnswer answer : c.answers) {
      prompter.answerMessages({answer});
    }
    if (c.password != nullptr) {
      prompter.answerPasswords({QString::fromUtf8(c.password)});
    }
    // A fresh Startup runs each case, taking over the wizard set on the fixture's Startup.
    Startup run{folder.path(), session, prompter};
    run.openWizard = startup.openWizard;
    run.run();

    EXPECT_EQ(wizardOpenings, c.wizardOpenings);
    for (size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_EQ(prompt(i).text, kQuestion);
    }
    EXPECT_EQ(prompter.unexpected(), 0);
    EXPECT_TRUE(run.mainWindow() != nullptr && run.mainWindow()->isVisible());
    EXPECT_EQ(vault.masterPassword(), c.password != nullptr ? gbk(QString::fromUtf8(c.password)) : Text());
  }
}

TEST_F(StartupTest, FirstRunYesWithTheEmptyPasswordAsksNothingMore) {
  useWizardToSet(QString());
  prompter.answerMessages({PromptAnswer::Yes});
  startup.run();
  EXPECT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(windowOpen());
}

TEST_F(StartupTest, FirstRunYesWithTheWizardClosedUnsetNeverShowsAGateThatRefusesEverything) {
  startup.openWizard = [this] { ++wizardOpenings; };
  // Yes opens a wizard that sets nothing, so the question returns. No then writes the verifier
  // under the empty password.
  prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::No});
  startup.run();
  EXPECT_EQ(wizardOpenings, 1);
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompt(1).text, kQuestion) << "the question again, not the password box";
  EXPECT_EQ(prompter.unexpected(), 0);
  EXPECT_TRUE(windowOpen());
  EXPECT_TRUE(fs::exists(verifier()));
  EXPECT_EQ(vault.masterPassword(), "");
}

TEST_F(StartupTest, WrongPasswordsGetTheRetryPromptUntilTheRightOne) {
  prepareVerifier(QStringLiteral("right"));
  // "Right" differs from "right" only by case and is refused, as is the empty answer. Only the
  // fourth answer opens.
  prompter.answerPasswords({QStringLiteral("wrong"), QString(), QStringLiteral("Right"), QStringLiteral("right")});
  startup.run();
  ASSERT_EQ(prompter.prompts().size(), 4u);
  expectGatePrompt(0, kFirstPrompt);
  for (size_t i = 1; i < 4; ++i) {
    expectGatePrompt(i, kRetryPrompt);
  }
  EXPECT_TRUE(windowOpen());
  EXPECT_EQ(vault.masterPassword(), "right");
}

TEST_F(StartupTest, NoOtherProcessCanReadTheMemoryByTheTimeAPasswordIsAskedFor) {
  // Made dumpable again here: an earlier test in this process may have run the start-up already.
  ASSERT_EQ(prctl(PR_SET_DUMPABLE, 1, 0, 0, 0), 0);
  prepareVerifier(QStringLiteral("right"));
  prompter.answerPasswords({QStringLiteral("right")});
  // Starts at -1, so a gate that is never shown fails the check for 0.
  int dumpableAtGate = -1;
  prompter.onPrompt = [&](const RecordedPrompt&) { dumpableAtGate = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0); };
  startup.run();
  EXPECT_TRUE(windowOpen());
  EXPECT_EQ(dumpableAtGate, 0);
  // The process stays not dumpable after the window opens.
  EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

TEST_F(StartupTest, CancellingAnyPasswordBoxEndsWithNoWindowAndNothingWritten) {
  const struct {
    const char* what;
    std::vector<std::optional<QString>> answers;
  } cases[] = {
      {"the first box", {std::nullopt}},
      {"a later box", {QStringLiteral("wrong"), QStringLiteral("wrong again"), std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own run folder and verifier, so the byte comparison is against that
    // case's file only.
    TempFolder run;
    fs::create_directory(run.file("data"));
    PasswordVault writer(profile::verifierPathOf(run.path()));
    writer.setPassword("right");
    ASSERT_TRUE(writer.writeVerifier());
    const std::string verifierBytes = TempFolder::read(profile::verifierPathOf(run.path()));

    store::DataFolder gateSession(profile::dataDirectoryOf(run.path()));
    ScriptedPrompter gatePrompter;
    for (const auto& answer : c.answers) {
      gatePrompter.answerPasswords({answer});
    }
    Startup gate(run.path(), gateSession, gatePrompter);
    gate.run();

    EXPECT_EQ(gate.mainWindow(), nullptr);
    EXPECT_EQ(gatePrompter.prompts().size(), c.answers.size());
    EXPECT_EQ(gatePrompter.unexpected(), 0);
    EXPECT_EQ(TempFolder::read(profile::verifierPathOf(run.path())), verifierBytes);
    // No layout file may be written, since no window ever opened to save one.
    EXPECT_FALSE(fs::exists(profile::layoutPathOf(run.path())));
    // Only the verifier and the lock file may be in the data folder afterwards.
    for (const auto& entry : fs::directory_iterator(run.file("data"))) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "bsFsSs.EDU" || name == "quorvel.lock") << name;
    }
  }
}

TEST_F(StartupTest, VerifierUnderTheEmptyPasswordOpensWithoutAnyBox) {
  prepareVerifier(QString());
  // A subfolder placed in advance shows whether the start-up leaves an existing data folder alone.
  fs::create_directory(dataFolder() + "/keep");
  startup.run();
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_TRUE(windowOpen());
  EXPECT_TRUE(fs::exists(dataFolder() + "/keep")) << "an existing data folder is left as it is";
}

TEST_F(StartupTest, ClearingThePasswordMeansTheNextStartAsksNothing) {
  prepareVerifier(QStringLiteral("old"));
  vault.setPassword("old");
  ChangePasswordWizard wizard(session, prompter);
  wizard.show();
  // One scripted Yes answers the question asked before removing the set password. Next is then
  // clicked with both boxes left empty.
  prompter.answerMessages({PromptAnswer::Yes});  // removing a password that is set asks first
  wizard.findChild<QPushButton*>(QStringLiteral("按钮_next"))->click();
  ASSERT_TRUE(wizard.converted());
  ASSERT_EQ(prompter.prompts().size(), 1u);
  prompter.clear();

  // A new session and start-up read the verifier that the wizard rewrote.
  store::DataFolder nextSession(profile::dataDirectoryOf(folder.path()));
  Startup next(folder.path(), nextSession, prompter);
  next.run();
  EXPECT_TRUE(prompter.prompts().empty());
  ASSERT_NE(next.mainWindow(), nullptr);
}

TEST_F(StartupTest, ASecondProgramOnTheSameDataFolderIsTurnedAway) {
  prepareVerifier(QString());
  platform::InstanceLock other;
  // Held by another lock object on the same lock path, as a second program would hold it.
  ASSERT_TRUE(other.acquire(profile::lockPathIn(profile::dataDirectoryOf(folder.path()))));
  startup.run();
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompt(0).icon, PromptIcon::Warning);
  // The refusal is a single Ok warning, and no main window follows.
  EXPECT_EQ(prompt(0).buttons, PromptButtons::Ok);
  EXPECT_EQ(startup.mainWindow(), nullptr);
}

// Every candidate typed at the gate is wiped once it has been tried: a wrong one stays nowhere, not
// even as the vault's password, and only the right one is kept, by the vault.
TEST_F(StartupTest, TypedCandidatesAreWipedAndOnlyTheRightOneIsKept) {
  const struct {
    const char* what;
    std::vector<std::optional<QString>> answers;
    bool opens;
    Text kept;
  } cases[] = {
      {"a wrong one, then the box cancelled", {QStringLiteral("wrong"), std::nullopt}, false, Text()},
      {"a wrong one, then the right one", {QStringLiteral("wrong"), QStringLiteral("right")}, true, "right"},
  };
  // Both cases share this one verifier, each with a fresh session and prompter.
  prepareVerifier(QStringLiteral("right"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store::DataFolder gateSession(profile::dataDirectoryOf(folder.path()));
    ScriptedPrompter gatePrompter;
    for (const auto& answer : c.answers) {
      gatePrompter.answerPasswords({answer});
    }
    // Not empty, so a second box that never came cannot pass as a wiped password.
    Text heldAtSecondBox = "the second box never came";
    gatePrompter.onPrompt = [&](const RecordedPrompt&) {
      // The second box is already recorded when this runs, so the vault's password is read after
      // the first candidate was refused.
      if (gatePrompter.prompts().size() == 2) {
        heldAtSecondBox = gateSession.vault().masterPassword();
      }
    };
    Startup gate(folder.path(), gateSession, gatePrompter);
    gate.run();
    EXPECT_EQ(heldAtSecondBox, "") << "the wrong candidate was wiped before the box came again";
    EXPECT_EQ(gate.mainWindow() != nullptr, c.opens);
    EXPECT_EQ(gateSession.vault().masterPassword(), c.kept);
    // Unlocked only when the right password was given.
    EXPECT_EQ(gateSession.isUnlocked(), c.opens);
  }
}

TEST_F(StartupTest, MessageLoopReturnsAtOnceWhenNoWindowIsOpen) {
  EXPECT_EQ(runMessageLoop(widget_driver::application()), 0);
}

TEST_F(StartupTest, MessageLoopRunsUntilTheMainWindowCloses) {
  prepareVerifier(QString());
  startup.run();
  ASSERT_TRUE(windowOpen());
  // Queued with zero delay, so the close runs only once the loop is processing events.
  QTimer::singleShot(0, startup.mainWindow(), &QWidget::close);
  EXPECT_EQ(runMessageLoop(widget_driver::application()), 0);
  EXPECT_FALSE(windowOpen());
  // Closing the main window writes the layout file.
  EXPECT_TRUE(fs::exists(profile::layoutPathOf(folder.path()))) << "closing saved the layout";
}

// Exit callbacks run in the reverse order of their registration, so one registered before the
// objects are built runs after the program's own callback.
void exitWithObjectsGone() {
  // _Exit skips the remaining exit handling, so exit code 4 in place of 0 shows the objects
  // outlived the program's callback.
  if (processObjectsExist()) {
    std::_Exit(4);
  }
}

TEST(ProcessObjectsTest, BuiltOnTheRunFolderAndDestroyedByTheExitCallback) {
  TempFolder run;
  // Run in a child process, so the atexit registration and the built objects never reach other
  // tests. Code 0 needs both the checks to pass and exitWithObjectsGone to find the objects gone.
  EXPECT_EXIT(
      {
        std::atexit(exitWithObjectsGone);
        buildProcessObjects(run.path());
        store::DataFolder& session = processDataFolder();
        const bool right = processObjectsExist() && session.dataDirectory() == profile::dataDirectoryOf(run.path()) &&
                           session.vault().verifierPath() == profile::verifierPathOf(run.path()) &&
                           session.store().dataDirectory() == profile::dataDirectoryOf(run.path()) &&
                           session.vault().masterPassword().empty() && !session.isUnlocked() && !session.isWritable() &&
                           session.store().groupFile().empty() && session.store().currentAccount() == 0;
        std::exit(right ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
