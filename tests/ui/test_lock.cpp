// The lock in the real main window: 程序 › 锁定 and Ctrl+L, the password box that follows, the right,
// a wrong and no password, nothing on show and no deciphered text in any widget while locked, the
// add and edit dialogs' typed changes kept unless the user agrees, the automatic lock that waits for
// them, and the idle time read from config.ini.

#include <cstdlib>
#include <fstream>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "lock_test_support.h"
#include "qt/no_session_bus.h"
#include "qt/prompt_check.h"
#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/move_dialog.h"
#include "ui/dialogs/secret_clipboard.h"
#include "ui/main/screen_saver_watch.h"
#include "ui/main/search_panel.h"

namespace {

using namespace ui_test;

const QString kUnsavedQuestion =
    QStringLiteral("帐号窗口中有尚未保存的内容，锁定后这些内容将会丢失。\r\n\r\n确实要锁定吗？");

class LockCommandTest : public LockTest {
 protected:
  // Group 1 "工作" with 甲 乙 丙, group 2 "家庭" with 丁 戊 己, shown with 家庭 chosen and 戊 and 己
  // selected.
  void openOnSecondGroup() {
    addGroup("工作", {"甲", "乙", "丙"});
    addGroup("家庭", {"丁", "戊", "己"});
    openLockedWindow();
    groups->setCurrentGroupRow(1);
    selectAccountRows({1, 2});
  }
};

TEST_F(LockCommandTest, LockingHidesAndEmptiesAllAndTheRightPasswordBringsBackTheSameGroupAndSelection) {
  openOnSecondGroup();
  int lockedSignals = 0;
  QObject::connect(window.get(), &MainWindow::locked, [&] { ++lockedSignals; });
  struct AtPrompt {
    bool windowVisible;
    int groupRows, accountRows, lockedSignals;
    std::string vaultPassword;
    bool timerActive;
  } atPrompt{};
  prompter.onPrompt = [&](const RecordedPrompt&) {
    atPrompt = {window->isVisible(), groupList().count(),    accountList().rowCount(),
                lockedSignals,       vault.masterPassword(), lock->idleTimer().isActive()};
  };
  prompter.answerPasswords({kMasterPassword});

  pressKey(*window, Qt::Key_L, Qt::ControlModifier);
  settle();

  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(isLockBox(0, kLockedPrompt));
  EXPECT_FALSE(atPrompt.windowVisible);
  EXPECT_EQ(atPrompt.groupRows, 0);
  EXPECT_EQ(atPrompt.accountRows, 0);
  EXPECT_EQ(atPrompt.lockedSignals, 1);
  EXPECT_EQ(atPrompt.vaultPassword, "") << "the master password is dropped while locked";
  EXPECT_FALSE(atPrompt.timerActive);

  EXPECT_FALSE(lock->isLocked());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(groupRows(), QStringList({"工作", "家庭"}));
  EXPECT_EQ(selectedGroupRow(), 1);
  EXPECT_EQ(accountRows(), QStringList({"1 丁 id-丁", "2 戊 id-戊", "3 己 id-己"}));
  EXPECT_EQ(accounts->selectedAccountRows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(vault.masterPassword(), gbk(kMasterPassword));
  EXPECT_TRUE(lock->idleTimer().isActive());
  EXPECT_EQ(exits, 0);
}

TEST_F(LockCommandTest, AWrongPasswordSaysSoAndStaysLockedCancellingEndsTheProgram) {
  openOnSecondGroup();
  std::vector<bool> shownAtPrompt;
  prompter.onPrompt = [&](const RecordedPrompt&) {
    shownAtPrompt.push_back(window->isVisible() || groupList().count() > 0 || accountList().rowCount() > 0);
  };
  prompter.answerPasswords({QStringLiteral("主密"), QString(), std::nullopt});

  trigger(MainCommand::Lock);
  settle();

  ASSERT_EQ(prompter.prompts().size(), 3u);
  EXPECT_TRUE(isLockBox(0, kLockedPrompt));
  EXPECT_TRUE(isLockBox(1, kRetryPrompt));
  EXPECT_TRUE(isLockBox(2, kRetryPrompt));
  EXPECT_EQ(shownAtPrompt, std::vector<bool>(3, false));
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(lock->isLocked());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(vault.masterPassword(), "") << "a wrong password is not kept";
}

TEST_F(LockCommandTest, WithoutAMasterPasswordNothingLocks) {
  vault.setPassword(Text());
  ASSERT_TRUE(vault.writeVerifier());
  openOnSecondGroup();

  trigger(MainCommand::Lock);
  lock->lockWhenAway();
  settle();

  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(isMessageBox(prompter.prompts()[0], "没有设置密码，无法锁定。\r\n\r\n请先通过“修改密码”设置密码。",
                           "锁定", PromptIcon::Information, PromptButtons::Ok));
  EXPECT_FALSE(lock->isLocked());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(accountList().rowCount(), 3);
}

// While the password box is up, no widget holds a field the files keep enciphered, nor the master
// password, nor any name: whichever dialog showed them was open when the lock came.
TEST_F(LockCommandTest, AfterALockNoWidgetHoldsAnyDecipheredText) {
  const Record secret{"保密帐号名", "秘密帐号甲", "秘密口令乙", "secret-mail@example.com", "秘密备注丙"};
  const QStringList secrets = {secret.name, secret.id, secret.password, secret.email, secret.info, kMasterPassword};
  const MainCommand ways[] = {MainCommand::ViewAccount, MainCommand::EditAccount};
  addGroup("工作");
  addRecord(secret);
  openLockedWindow();
  for (const MainCommand way : ways) {
    SCOPED_TRACE(static_cast<int>(way));
    prompter.clear();
    selectAccountRows({0});
    QStringList heldAtPrompt = {"the box never came"};
    bool dialogsGone = false;
    prompter.onPrompt = [&](const RecordedPrompt&) {
      heldAtPrompt = holding(secrets);
      dialogsGone = window->findChildren<AccountDialog*>().isEmpty();
    };
    prompter.answerPasswords({kMasterPassword});

    EXPECT_TRUE(whileModal([&] { trigger(way); },
                           [&](QWidget& dialog) {
                             showActive(dialog);
                             EXPECT_GE(holding(secrets).size(), 4) << "the dialog shows the record";
                             pressKey(dialog, Qt::Key_L, Qt::ControlModifier);
                           }));
    settle();

    EXPECT_TRUE(isLockBox(0, kLockedPrompt));
    EXPECT_TRUE(heldAtPrompt.isEmpty()) << heldAtPrompt.join(" | ").toStdString();
    EXPECT_TRUE(dialogsGone);
    EXPECT_EQ(prompter.prompts().size(), 1u) << "an unchanged dialog closes without a question";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(recordsOf(1), std::vector<Record>{secret});
  }
}

// The search keeps deciphered fields of every group, and a copied password sits on the clipboard:
// a lock drops both before it asks for the password.
TEST_F(LockCommandTest, ALockDropsTheSearchAndOurClipboardCopy) {
  const Record secret{"保密帐号名", "秘密帐号甲", "秘密口令乙", "secret-mail@example.com", "秘密备注丙"};
  addGroup("工作");
  addRecord(secret);
  openLockedWindow();
  auto* search = window->findChild<SearchPanel*>();
  ASSERT_NE(search, nullptr);
  search->open();
  search->field()->setText("秘密");
  settle();
  ASSERT_GT(search->matchList()->count(), 0);
  window->clipboard().copy(secret.password, SecretClipboard::Kind::Password);
  ASSERT_TRUE(window->clipboard().holdsCopy());

  bool searchHeld = true;
  bool clipboardHeld = true;
  prompter.onPrompt = [&](const RecordedPrompt&) {
    searchHeld = !search->field()->text().isEmpty() || search->matchList()->count() > 0;
    clipboardHeld = window->clipboard().holdsCopy() || QGuiApplication::clipboard()->text() == secret.password;
  };
  prompter.answerPasswords({kMasterPassword});
  trigger(MainCommand::Lock);
  settle();
  EXPECT_FALSE(searchHeld);
  EXPECT_FALSE(clipboardHeld);
}

TEST_F(LockCommandTest, TypedChangesAreThrownAwayOnlyWhenTheUserSaysSo) {
  openOnSecondGroup();
  const std::vector<Record> before = recordsOf(2);
  for (const AccountDialogMode mode : {AccountDialogMode::Add, AccountDialogMode::Edit}) {
    SCOPED_TRACE(mode == AccountDialogMode::Add ? "add" : "edit");
    prompter.clear();
    selectAccountRows({1});
    bool keptAfterNo = false;
    prompter.answerMessages({PromptAnswer::No, PromptAnswer::Yes});
    prompter.answerPasswords({kMasterPassword});
    EXPECT_TRUE(whileModal(
        [&] { trigger(mode == AccountDialogMode::Add ? MainCommand::AddAccount : MainCommand::EditAccount); },
        [&](QWidget& dialog) {
          widget_driver::typeText(dialog, "abc");
          const QString typed = dialog.findChild<QLineEdit*>("编辑框_名称")->text();
          pressKey(dialog, Qt::Key_L, Qt::ControlModifier);
          keptAfterNo =
              dialog.isVisible() && !lock->isLocked() && dialog.findChild<QLineEdit*>("编辑框_名称")->text() == typed;
          pressKey(dialog, Qt::Key_L, Qt::ControlModifier);
        }));
    settle();

    ASSERT_EQ(prompter.prompts().size(), 3u);
    for (const std::size_t i : {0, 1}) {
      EXPECT_TRUE(isMessageBox(prompter.prompts()[i], kUnsavedQuestion, "锁定", PromptIcon::Question,
                               PromptButtons::YesNoDefaultNo));
    }
    EXPECT_TRUE(keptAfterNo);
    EXPECT_TRUE(isLockBox(2, kLockedPrompt));
    EXPECT_EQ(recordsOf(2), before) << "nothing typed was saved";
    EXPECT_TRUE(window->isVisible());
  }
}

TEST_F(LockCommandTest, TheAutomaticLockWaitsForTypedChangesAndComesWhenTheirDialogCloses) {
  openOnSecondGroup();
  prompter.answerPasswords({kMasterPassword});
  bool pendingWhileOpen = false;
  bool lockedWhileOpen = true;
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::AddAccount); },
                         [&](QWidget& dialog) {
                           widget_driver::typeText(dialog, "abc");
                           lock->lockWhenAway();
                           pendingWhileOpen = lock->lockPending();
                           lockedWhileOpen = lock->isLocked() || !dialog.isVisible();
                           // Closed without any input, as Ctrl+Enter from another program would.
                           static_cast<QDialog&>(dialog).reject();
                         }));
  settle();

  EXPECT_TRUE(pendingWhileOpen);
  EXPECT_FALSE(lockedWhileOpen);
  ASSERT_EQ(prompter.prompts().size(), 1u) << "no question: the automatic lock never throws typed text away";
  EXPECT_TRUE(isLockBox(0, kLockedPrompt));
  EXPECT_FALSE(lock->lockPending());
}

TEST_F(LockCommandTest, InputWhileTheAutomaticLockWaitsCallsItOff) {
  openOnSecondGroup();
  bool pendingBeforeInput = false;
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::AddAccount); },
                         [&](QWidget& dialog) {
                           widget_driver::typeText(dialog, "a");
                           lock->lockWhenAway();
                           pendingBeforeInput = lock->lockPending();
                           widget_driver::typeText(dialog, "b");
                           static_cast<QDialog&>(dialog).reject();
                         }));
  settle();
  EXPECT_TRUE(pendingBeforeInput);
  EXPECT_FALSE(lock->lockPending());
  EXPECT_FALSE(lock->isLocked());
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_TRUE(lock->idleTimer().isActive());
}

TEST_F(LockCommandTest, TheAutomaticLockClosesWindowsThatHoldNothingTypedAndWaitsForRunningCommands) {
  openOnSecondGroup();
  struct Case {
    const char* name;
    MainCommand command;
    bool locks;
  };
  const Case cases[] = {
      {"view", MainCommand::ViewAccount, true},
      {"edit, unchanged", MainCommand::EditAccount, true},
      {"move", MainCommand::MoveAccounts, true},
      {"change password", MainCommand::ChangePassword, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    selectAccountRows({0});
    if (c.locks) {
      prompter.answerPasswords({kMasterPassword});
    }
    bool closedByLock = false;
    bool pending = false;
    EXPECT_TRUE(whileModal([&] { trigger(c.command); },
                           [&](QWidget& dialog) {
                             showActive(dialog);
                             lock->lockWhenAway();
                             closedByLock = !dialog.isVisible();
                             pending = lock->lockPending();
                             if (dialog.isVisible()) {
                               pressKey(dialog, Qt::Key_Escape);  // the user is back
                             }
                           }));
    settle();
    EXPECT_EQ(closedByLock, c.locks);
    EXPECT_EQ(pending, !c.locks);
    EXPECT_EQ(prompter.prompts().size(), c.locks ? 1u : 0u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(selectedGroupRow(), 1);
    EXPECT_EQ(accounts->selectedAccountRows(), std::vector<int>{0});
  }
}

// A window of the program that is not modal (one a later feature may open beside the main window)
// holds no command up: it closes with the lock instead of holding it back.
TEST_F(LockCommandTest, AWindowOpenBesideTheMainOneClosesWithTheLock) {
  openOnSecondGroup();
  QWidget beside;
  auto* shown = new QLineEdit(QStringLiteral("id-戊"), &beside);
  shown->setObjectName("旁边的编辑框");
  beside.show();
  bool besideVisibleAtPrompt = true;
  prompter.onPrompt = [&](const RecordedPrompt&) { besideVisibleAtPrompt = beside.isVisible(); };
  prompter.answerPasswords({kMasterPassword});

  lock->lockWhenAway();
  settle();

  EXPECT_TRUE(isLockBox(0, kLockedPrompt));
  EXPECT_FALSE(besideVisibleAtPrompt);
  EXPECT_TRUE(window->isVisible());
}

class IdleTimeTest : public LockTest {};

TEST_F(IdleTimeTest, TheIdleTimeComesFromTheOptionsSectionOfConfigIni) {
  struct Case {
    const char* file;  // nullptr: no config.ini
    int minutes;
  };
  const Case cases[] = {
      {nullptr, 10},
      {"[options]\r\nlock.minutes=3\r\n", 3},
      {"[winfo]\r\ngroup.x=8\r\n[options]\r\nlock.minutes= 45 \r\n", 45},
      {"[options]\r\nlock.minutes=0\r\n", 0},
      {"[options]\r\nlock.minutes=10080\r\n", 10080},
      {"[options]\r\nlock.minutes=10081\r\n", 10},
      {"[options]\r\nlock.minutes=-5\r\n", 10},
      {"[options]\r\nlock.minutes=5 minutes\r\n", 10},
      {"[options]\r\nlock.minutes=\r\n", 10},
      {"[winfo]\r\nlock.minutes=3\r\n", 10},
  };
  const std::string path = profile::layoutPathOf(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file != nullptr ? c.file : "no file");
    std::filesystem::remove(path);
    if (c.file != nullptr) {
      std::ofstream(path, std::ios::binary) << c.file;
    }
    openLockedWindow();
    EXPECT_EQ(lock->idleMinutes(), c.minutes);
    EXPECT_EQ(lock->idleTimer().isActive(), c.minutes != 0);
    if (c.minutes != 0) {
      EXPECT_EQ(lock->idleTimer().interval(), c.minutes * 60 * 1000);
    }
    window.reset();
  }
}

TEST_F(IdleTimeTest, WithoutASessionBusTheScreenSaverIsSimplyNotWatched) {
  openLockedWindow();
  EXPECT_FALSE(lock->screenSaverWatch().listening());
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
