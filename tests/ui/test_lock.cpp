// The lock in the real main window: 程序 › 锁定 and Ctrl+L, the password box that follows, the right,
// a wrong and no password, nothing on show and no deciphered text in any widget while locked, the
// add and edit dialogs' typed changes hidden with the window and brought back after the unlock, the
// locks that come while the user is away (idle time, screen saver, the coming sleep) and never wait
// for an open window, the idle time read from config.ini and counted across a suspend.

#include <chrono>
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
#include "ui/main/exchange_panel.h"
#include "ui/main/screen_saver_watch.h"
#include "ui/main/search_panel.h"
#include "ui/main/sleep_watch.h"

namespace {

using namespace ui_test;

// The ways the program locks while the user is away.
enum class Away { IdleTime, ScreenSaver, Sleep };

const char* nameOf(Away away) {
  switch (away) {
    case Away::IdleTime:
      return "idle time";
    case Away::ScreenSaver:
      return "screen saver";
    case Away::Sleep:
      return "sleep";
  }
  return "?";
}

class LockCommandTest : public LockTest {
 protected:
  // Group 1 "工作" with 甲 乙 丙, group 2 "家庭" with 丁 戊 己, shown with 家庭 chosen and 戊 and 己
  // selected. The idle time is read from a clock of the test's, standing still until moved.
  void openOnSecondGroup() {
    addGroup("工作", {"甲", "乙", "丙"});
    addGroup("家庭", {"丁", "戊", "己"});
    openLockedWindow();
    lock->idlePolicy().setClock([this] { return now; });
    groups->setCurrentGroupRow(1);
    selectAccountRows({1, 2});
  }

  // Moves the test's clock on without running the event loop: the timer does not notice, as when
  // the machine sleeps.
  void pass(std::chrono::milliseconds time) { now += time; }
  // The idle timer's check, as when it comes.
  void checkIdle() { lock->idlePolicy().check(); }

  // The user is away in the way `away` tells: the idle time passes, the screen saver comes on, or
  // the machine is about to sleep (announced as logind announces it).
  void goAway(Away away) {
    switch (away) {
      case Away::IdleTime:
        pass(lock->idlePolicy().limit());
        checkIdle();
        break;
      case Away::ScreenSaver:
        lock->screenSaverWatch().activeChanged(true);
        break;
      case Away::Sleep:
        lock->sleepWatch().prepareForSleep(true);
        break;
    }
  }

  std::chrono::milliseconds now{std::chrono::hours(5)};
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
                lockedSignals,       vault.masterPassword(), lock->idlePolicy().counting()};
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
  EXPECT_TRUE(lock->idlePolicy().counting());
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
  for (const Away away : {Away::IdleTime, Away::ScreenSaver, Away::Sleep}) {
    goAway(away);
  }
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

// However the lock comes, an add or edit dialog with typed changes goes with the window, holding
// what was typed, and comes back in front of it after the unlock: no question, nothing thrown away,
// nothing saved meanwhile.
TEST_F(LockCommandTest, TypedChangesAreHiddenWithTheWindowAndComeBackAfterTheUnlock) {
  openOnSecondGroup();
  const std::vector<Record> before = recordsOf(2);
  struct Way {
    const char* name;
    std::function<void(QWidget& dialog)> lock;
  };
  const Way ways[] = {
      {"Ctrl+L", [](QWidget& dialog) { pressKey(dialog, Qt::Key_L, Qt::ControlModifier); }},
      {"idle time", [this](QWidget&) { goAway(Away::IdleTime); }},
      {"screen saver", [this](QWidget&) { goAway(Away::ScreenSaver); }},
      {"sleep", [this](QWidget&) { goAway(Away::Sleep); }},
  };
  for (const AccountDialogMode mode : {AccountDialogMode::Add, AccountDialogMode::Edit}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(mode == AccountDialogMode::Add ? "add, " : "edit, ") + way.name);
      prompter.clear();
      selectAccountRows({1});
      prompter.answerPasswords({kMasterPassword});
      QPointer<QWidget> opened;
      QString typed;
      struct AtPrompt {
        bool asked = false, dialogExists = false, dialogVisible = true, windowVisible = true;
        QString held;
      } atPrompt;
      prompter.onPrompt = [&](const RecordedPrompt& p) {
        if (p.kind == RecordedPrompt::Kind::Password && opened != nullptr) {
          atPrompt = {true, true, opened->isVisible(), window->isVisible(),
                      opened->findChild<QLineEdit*>("编辑框_名称")->text()};
        }
      };
      // Once unlocked, the dialog as it shows again: its name box, then closed without saving.
      struct Back {
        bool shown = false, windowVisible = false;
        QString name;
      } back;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!atPrompt.asked || lock->isLocked() || opened == nullptr || !opened->isVisible() ||
            QApplication::activeModalWidget() != opened) {
          return;
        }
        back = {true, window->isVisible(), opened->findChild<QLineEdit*>("编辑框_名称")->text()};
        static_cast<QDialog*>(opened.data())->reject();
      });
      poll.start(5);

      EXPECT_TRUE(whileModal(
          [&] { trigger(mode == AccountDialogMode::Add ? MainCommand::AddAccount : MainCommand::EditAccount); },
          [&](QWidget& dialog) {
            opened = &dialog;
            showActive(dialog);
            widget_driver::typeText(dialog, "abc");
            typed = dialog.findChild<QLineEdit*>("编辑框_名称")->text();
            way.lock(dialog);
          }));
      settle();
      poll.stop();

      ASSERT_EQ(prompter.prompts().size(), 1u) << "no question: locking throws nothing away";
      EXPECT_TRUE(isLockBox(0, kLockedPrompt));
      EXPECT_TRUE(atPrompt.dialogExists);
      EXPECT_FALSE(atPrompt.dialogVisible);
      EXPECT_FALSE(atPrompt.windowVisible);
      EXPECT_EQ(atPrompt.held, typed);
      EXPECT_TRUE(back.shown) << "the dialog did not come back after the unlock";
      EXPECT_TRUE(back.windowVisible);
      EXPECT_EQ(back.name, typed);
      EXPECT_TRUE(typed.contains("abc"));
      EXPECT_EQ(recordsOf(2), before) << "nothing typed was saved";
      EXPECT_TRUE(window->isVisible());
      EXPECT_FALSE(lock->isLocked());
    }
  }
}

// A dialog brought back after the unlock works as before: its typed record saves, under the master
// password given again.
TEST_F(LockCommandTest, ADialogBroughtBackSavesWhatWasTyped) {
  openOnSecondGroup();
  prompter.answerPasswords({kMasterPassword});
  bool asked = false;
  prompter.onPrompt = [&](const RecordedPrompt& p) { asked = asked || p.kind == RecordedPrompt::Kind::Password; };
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<AccountDialog*>(QApplication::activeModalWidget());
    if (asked && !lock->isLocked() && dialog != nullptr && dialog->isVisible()) {
      pressKey(*dialog, Qt::Key_Return, Qt::ControlModifier);
    }
  });
  poll.start(5);
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::AddAccount); },
                         [&](QWidget& dialog) {
                           showActive(dialog);
                           widget_driver::typeText(dialog, "new");
                           dialog.findChild<QLineEdit*>("编辑框_帐号")->setText("id-new");
                           dialog.findChild<QLineEdit*>("编辑框_密码")->setText("pw-new");
                           goAway(Away::IdleTime);
                         }));
  settle();
  poll.stop();

  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_TRUE(isLockBox(0, kLockedPrompt));
  EXPECT_TRUE(
      isMessageBox(prompter.prompts()[1], "数据已保存！", "添加帐号", PromptIcon::Information, PromptButtons::Ok));
  ASSERT_EQ(recordsOf(2).size(), 4u);
  EXPECT_EQ(recordsOf(2).back(), (Record{"new", "id-new", "pw-new", "", ""}));
}

// Input starts the idle time afresh; the time counted is the clock's, not the timer's.
TEST_F(LockCommandTest, TheIdleTimeLocksOnlyAfterAWholeTimeWithoutInput) {
  openOnSecondGroup();
  const std::chrono::milliseconds limit = lock->idlePolicy().limit();
  ASSERT_EQ(limit, std::chrono::minutes(10));
  prompter.answerPasswords({kMasterPassword});

  pass(limit - std::chrono::seconds(1));
  checkIdle();
  EXPECT_FALSE(lock->isLocked()) << "a second early";
  pressKey(accountList(), Qt::Key_Down);
  pass(std::chrono::seconds(2));
  checkIdle();
  EXPECT_FALSE(lock->isLocked()) << "the key press started the time afresh";
  pass(limit - std::chrono::seconds(2));
  checkIdle();
  EXPECT_TRUE(lock->isLocked());
  settle();
  EXPECT_TRUE(isLockBox(0, kLockedPrompt));
  EXPECT_FALSE(lock->isLocked());
}

// A machine suspended past the idle time comes back locked: the clock counts the time asleep, which
// the timer never saw pass.
TEST_F(LockCommandTest, TimeTheMachineSpentSuspendedCountsAsIdle) {
  openOnSecondGroup();
  const struct {
    const char* name;
    std::chrono::milliseconds asleep;
    bool locks;
  } cases[] = {
      {"a minute", std::chrono::minutes(1), false},
      {"nine minutes", std::chrono::minutes(9), false},
      {"ten minutes", std::chrono::minutes(10), true},
      {"a night", std::chrono::hours(9), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    pressKey(accountList(), Qt::Key_Down);  // the last input before the sleep
    if (c.locks) {
      prompter.answerPasswords({kMasterPassword});
    }
    pass(c.asleep);
    checkIdle();  // the timer's first check after waking
    settle();
    EXPECT_EQ(prompter.prompts().size(), c.locks ? 1u : 0u);
    EXPECT_TRUE(window->isVisible());
  }
}

// A message box left open, the change-password wizard, the move dialog, a view dialog or an edit
// dialog without changes: none holds the lock up. Each closes with the answer that changes nothing,
// and the program locks at once.
TEST_F(LockCommandTest, WhileAwayTheLockClosesEveryWindowHoldingNothingTypedAndLocksAtOnce) {
  openOnSecondGroup();
  auto* exchange = window->findChild<ExchangePanel*>();
  ASSERT_NE(exchange, nullptr);
  int filesChosen = 0;
  exchange->chooseFile = [&](bool) {
    ++filesChosen;
    return std::optional<ExchangeFileChoice>();
  };
  const std::vector<Record> before = recordsOf(2);
  struct Case {
    const char* name;
    MainCommand command;
    bool realBox;  // the command asks in a message box, shown as the program shows it
    const char* question;
  };
  const Case cases[] = {
      {"view", MainCommand::ViewAccount, false, nullptr},
      {"edit, unchanged", MainCommand::EditAccount, false, nullptr},
      {"move", MainCommand::MoveAccounts, false, nullptr},
      {"change password", MainCommand::ChangePassword, false, nullptr},
      {"delete question, 否 by default", MainCommand::DeleteAccounts, true,
       "确实要删除选定的1个帐号吗？\r\n\r\n注意：此操作无法恢复！"},
      {"export question, 是 by default", MainCommand::ExportRecords, true, nullptr},
  };
  for (const Away away : {Away::IdleTime, Away::ScreenSaver, Away::Sleep}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(nameOf(away)) + ", " + c.name);
      prompter.clear();
      prompter.realMessageBoxes = c.realBox;
      selectAccountRows({0});
      prompter.answerPasswords({kMasterPassword});
      bool closedByLock = false;
      bool lockedAtOnce = false;
      EXPECT_TRUE(whileModal([&] { trigger(c.command); },
                             [&](QWidget& open) {
                               showActive(open);
                               goAway(away);
                               closedByLock = !open.isVisible();
                               lockedAtOnce = lock->isLocked() && !window->isVisible();
                             }));
      settle();
      prompter.realMessageBoxes = false;
      EXPECT_TRUE(closedByLock);
      EXPECT_TRUE(lockedAtOnce);
      const std::size_t questions = c.realBox ? 1 : 0;
      ASSERT_EQ(prompter.prompts().size(), questions + 1);
      if (c.question != nullptr) {
        EXPECT_EQ(prompter.prompts()[0].text, c.question);
      }
      EXPECT_TRUE(isLockBox(questions, kLockedPrompt));
      EXPECT_EQ(recordsOf(2), before) << "the question closed answered what changes nothing";
      EXPECT_EQ(filesChosen, 0) << "the export went on after its question closed";
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(selectedGroupRow(), 1);
      EXPECT_EQ(accounts->selectedAccountRows(), std::vector<int>{0});
    }
  }
}

// A command that goes on after the lock closed its message box ("数据已保存！" closed, then the
// refill of the list) shows nothing while locked; after the unlock the lists show the data as it is.
TEST_F(LockCommandTest, ACommandGoingOnAfterTheLockClosedItsBoxShowsNothingWhileLocked) {
  openOnSecondGroup();
  prompter.answerPasswords({kMasterPassword});
  struct AtPrompt {
    bool asked = false;
    int groupRows = -1, accountRows = -1;
  } atPrompt;
  prompter.onPrompt = [&](const RecordedPrompt& p) {
    if (p.kind == RecordedPrompt::Kind::Password) {
      atPrompt = {true, groupList().count(), accountList().rowCount()};
    }
  };
  bool boxClosedByLock = false;
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::AddAccount); },
                         [&](QWidget& dialog) {
                           showActive(dialog);
                           widget_driver::typeText(dialog, "saved");
                           dialog.findChild<QLineEdit*>("编辑框_帐号")->setText("id-saved");
                           dialog.findChild<QLineEdit*>("编辑框_密码")->setText("pw-saved");
                           prompter.realMessageBoxes = true;
                           EXPECT_TRUE(whileModal([&] { dialog.findChild<QPushButton*>("按钮_确定")->click(); },
                                                  [&](QWidget& box) {
                                                    showActive(box);
                                                    goAway(Away::ScreenSaver);
                                                    boxClosedByLock = !box.isVisible();
                                                  }));
                           prompter.realMessageBoxes = false;
                         }));
  settle();

  EXPECT_TRUE(boxClosedByLock);
  EXPECT_TRUE(atPrompt.asked);
  EXPECT_EQ(atPrompt.groupRows, 0);
  EXPECT_EQ(atPrompt.accountRows, 0) << "the refill after the saved box listed the accounts while locked";
  EXPECT_FALSE(lock->isLocked());
  EXPECT_EQ(accountRows(), QStringList({"1 丁 id-丁", "2 戊 id-戊", "3 己 id-己", "4 saved id-saved"}));
  EXPECT_TRUE(window->findChildren<AccountDialog*>().isEmpty()) << "the saved dialog is done";
}

TEST_F(LockCommandTest, TheComingSleepLocksAndTheWakingDoesNot) {
  openOnSecondGroup();
  prompter.answerPasswords({kMasterPassword});
  lock->sleepWatch().prepareForSleep(false);
  settle();
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_FALSE(lock->isLocked());

  bool lockedAtOnce = false;
  prompter.onPrompt = [&](const RecordedPrompt&) { lockedAtOnce = true; };
  lock->sleepWatch().prepareForSleep(true);
  EXPECT_TRUE(lock->isLocked()) << "locked before the announcement returns, as the machine waits for it";
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(vault.masterPassword(), "");
  settle();
  EXPECT_TRUE(lockedAtOnce);
  EXPECT_TRUE(isLockBox(0, kLockedPrompt));
  EXPECT_TRUE(window->isVisible());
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
    EXPECT_EQ(lock->idlePolicy().counting(), c.minutes != 0);
    if (c.minutes != 0) {
      EXPECT_EQ(lock->idlePolicy().limit(), std::chrono::minutes(c.minutes));
    }
    window.reset();
  }
}

TEST_F(IdleTimeTest, WithoutABusNeitherTheScreenSaverNorTheSleepIsWatched) {
  openLockedWindow();
  EXPECT_FALSE(lock->screenSaverWatch().listening());
  EXPECT_FALSE(lock->sleepWatch().listening());
  EXPECT_FALSE(lock->sleepWatch().delaying());
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
