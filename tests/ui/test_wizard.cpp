// The change-password wizard on a real data folder: its first state, the live check of the two
// entries, the refusal of two different entries, closing in step 1, the conversion with its end
// state, a conversion that cannot reach the disk, clearing the password, and the main window's lists
// left as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "accounts_test_support.h"
#include "commit_failure_test_support.h"
#include "folder_snapshot.h"
#include "profile/data_folder_names.h"
#include "qt/code_page_text.h"
#include "qt/prompt_check.h"
#include "qt/scripted_prompter.h"
#include "qt/widget_driver.h"
#include "store/account_store.h"
#include "store/data_folder.h"
#include "temp_folder.h"
#include "ui/dialogs/change_password_wizard.h"
#include "vault/password_vault.h"

namespace {

using widget_driver::pressKey;
using widget_driver::typeText;

// Fixture over a real data folder: a verifier written under 旧密码 and three groups, each holding one
// account whose name, id and password end in the group's number (group 2 has id2, pw2), all
// reached through one DataFolder session that every wizard opened here shares.
class WizardTest : public ::testing::Test {
 protected:
  // Called before any widget is made; the data folder is created before the session writes the
  // verifier and the groups into it.
  WizardTest() {
    widget_driver::application();
    std::filesystem::create_directory(folder.file("data"));
    vault.setPassword(gbk(QStringLiteral("旧密码")));
    // The verifier is written under 旧密码 so that later tests can tell, through verifierAccepts,
    // which password the folder on disk accepts.
    EXPECT_TRUE(vault.writeVerifier());
    for (int g = 1; g <= 3; ++g) {
      EXPECT_TRUE(store::addGroup(store, gbk(QStringLiteral("分组%1").arg(g))));
      EXPECT_TRUE(store::addAccount(
          store, g, {"name" + std::to_string(g), "id" + std::to_string(g), "pw" + std::to_string(g), "", "notes"}));
    }
  }

  // Each call makes a new wizard on the shared session and prompter; it must come up shown and
  // active so that pressKey and typeText reach it.
  std::unique_ptr<ChangePasswordWizard> open() {
    auto wizard = std::make_unique<ChangePasswordWizard>(session, prompter);
    EXPECT_TRUE(widget_driver::showActive(*wizard));
    return wizard;
  }

  // Looks a child up by object name; a missing control records a failure and throws, which ends
  // the test instead of dereferencing null.
  template <typename T>
  static T& control(QWidget& wizard, const char* name) {
    T* found = wizard.findChild<T*>(QString::fromUtf8(name));
    if (found == nullptr) {
      ADD_FAILURE() << "no control " << name;
      throw std::runtime_error(name);
    }
    return *found;
  }

  // Types into one of the two boxes as the user would.
  static void typeInto(QWidget& wizard, const char* box, const QString& text) {
    // Focus first, so the typed keys land in this box and not in whichever control had the focus.
    control<QLineEdit>(wizard, box).setFocus();
    typeText(wizard, text);
  }

  // Every file of the data folder with its bytes.
  FolderSnapshot dataFiles() const { return snapshotOf(folder.file("data")); }

  // The protected fields of group g's account 1, read by a fresh vault holding `password`.
  std::string idUnder(const QString& password, int g) const {
    // A separate vault and store read the folder from disk, so the result shows what was
    // committed, not what the session holds in memory; it reads account 1 of group g.
    PasswordVault reader(profile::verifierPathOf(folder.path()));
    reader.setPassword(gbk(password));
    AccountStore readerStore(profile::dataDirectoryOf(folder.path()), reader);
    readerStore.selectGroup(g);
    readerStore.setCurrentAccount(1);
    return readerStore.accountId();
  }
  bool verifierAccepts(const QString& password) const {
    // Like idUnder, a fresh vault, so the check is against the verifier file as written.
    PasswordVault reader(profile::verifierPathOf(folder.path()));
    reader.setPassword(gbk(password));
    return reader.checkPassword();
  }

  // Declared before session, whose data directory is built from this folder's path; vault and
  // store are references into the session, so the session must come before them too.
  TempFolder folder;
  store::DataFolder session{profile::dataDirectoryOf(folder.path())};
  PasswordVault& vault = session.vault();
  AccountStore& store = session.store();
  ScriptedPrompter prompter;
};

TEST_F(WizardTest, OpensInStepOneWithEmptyBoxes) {
  auto wizard = open();
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("修改密码")) << "not the program's name the window manager shows";
  EXPECT_EQ(wizard->parentWidget(), nullptr);
  EXPECT_FALSE(wizard->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(wizard->minimumSize(), wizard->maximumSize()) << "fixed border";
  EXPECT_TRUE(control<QRadioButton>(*wizard, "单选框_第一步").isChecked());
  EXPECT_FALSE(control<QRadioButton>(*wizard, "单选框_第二步").isChecked());
  EXPECT_EQ(control<QRadioButton>(*wizard, "单选框_第一步").focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(control<QLabel>(*wizard, "透明标签_遮罩").text(), QString());
  EXPECT_EQ(control<QStackedWidget>(*wizard, "选择夹1").currentIndex(), 0);
  EXPECT_EQ(control<QStackedWidget>(*wizard, "选择夹1").height(), 136);
  for (const char* box : {"编辑框_密码1", "编辑框_密码2"}) {
    EXPECT_EQ(control<QLineEdit>(*wizard, box).text(), QString());
    EXPECT_EQ(control<QLineEdit>(*wizard, box).echoMode(), QLineEdit::Password);
  }
  const QLabel& check = control<QLabel>(*wizard, "标签_检测");
  EXPECT_EQ(check.text(), QStringLiteral("为空则清除密码"));
  EXPECT_EQ(check.palette().color(QPalette::WindowText), QColor(128, 128, 128));
  EXPECT_EQ(control<QPushButton>(*wizard, "按钮_next").text(), QStringLiteral("下一步(&N)"));
  EXPECT_TRUE(control<QPushButton>(*wizard, "按钮_cancel").isEnabled());
  // The focus starts in the first password box.
  EXPECT_EQ(QApplication::focusWidget(), &control<QLineEdit>(*wizard, "编辑框_密码1"));
  // Tab runs through the two boxes and the two buttons only.
  const char* order[] = {"编辑框_密码2", "按钮_next", "按钮_cancel", "编辑框_密码1"};
  // Each Tab moves one step; after 按钮_cancel it wraps back to 编辑框_密码1, so no other control takes
  // the focus.
  for (const char* next : order) {
    pressKey(*wizard, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
  }
}

TEST_F(WizardTest, LiveCheckTellsWhetherTheTwoEntriesAgree) {
  const QColor red(255, 0, 0), green(0, 255, 0);
  const QString wrong = QStringLiteral("输入错误：两次密码输入不一致");
  const QString right = QStringLiteral("输入正确：两次密码输入一致");
  struct Case {
    const char* what;
    std::function<void(QWidget&)> typing;
    QString text;
    QColor colour;
  };
  // Every case opens a fresh wizard, so the text from one case never carries into the next.
  const Case cases[] = {
      {"one character in the first box", [](QWidget& w) { typeInto(w, "编辑框_密码1", "a"); }, wrong, red},
      {"one character in the second box", [](QWidget& w) { typeInto(w, "编辑框_密码2", "a"); }, wrong, red},
      {"the same text in both",
       [](QWidget& w) {
         typeInto(w, "编辑框_密码1", "ab");
         typeInto(w, "编辑框_密码2", "ab");
       },
       right, green},
      {"typed and deleted again",
       [](QWidget& w) {
         // Typing x and deleting it leaves both boxes empty, and two empty entries agree, so the
         // check turns green.
         typeInto(w, "编辑框_密码1", "x");
         pressKey(w, Qt::Key_Backspace);
       },
       right, green},
      {"letter case counts",
       [](QWidget& w) {
         typeInto(w, "编辑框_密码1", "a");
         typeInto(w, "编辑框_密码2", "A");
       },
       wrong, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto wizard = open();
    c.typing(*wizard);
    const QLabel& check = control<QLabel>(*wizard, "标签_检测");
    EXPECT_EQ(check.text(), c.text);
    EXPECT_EQ(check.palette().color(QPalette::WindowText), c.colour);
    // Next stays enabled whatever the check says; refusing two different entries is left to the
    // click.
    EXPECT_TRUE(control<QPushButton>(*wizard, "按钮_next").isEnabled()) << "the check only informs";
  }
}

TEST_F(WizardTest, TwoDifferentEntriesAreRefusedAndNothingChanges) {
  // A byte-for-byte snapshot of the data folder, compared after the refusal to show that nothing
  // was written.
  const auto before = dataFiles();
  auto wizard = open();
  typeInto(*wizard, "编辑框_密码1", "abc");
  typeInto(*wizard, "编辑框_密码2", "abd");
  control<QPushButton>(*wizard, "按钮_next").click();

  ASSERT_EQ(prompter.prompts().size(), 1u);
  // Exactly one warning box with OK; the wizard stays in step 1 with both entries kept as typed.
  EXPECT_TRUE(isMessageBox(prompter.prompts()[0], QStringLiteral("两次输入的密码不一致，请重新输入。"),
                           QStringLiteral("修改密码"), PromptIcon::Warning, PromptButtons::Ok));

  EXPECT_TRUE(wizard->isVisible());
  EXPECT_FALSE(wizard->converted());
  EXPECT_TRUE(control<QRadioButton>(*wizard, "单选框_第一步").isChecked());
  EXPECT_EQ(control<QStackedWidget>(*wizard, "选择夹1").currentIndex(), 0);
  EXPECT_EQ(control<QLineEdit>(*wizard, "编辑框_密码1").text(), QStringLiteral("abc"));
  EXPECT_EQ(control<QLineEdit>(*wizard, "编辑框_密码2").text(), QStringLiteral("abd"));
  EXPECT_EQ(control<QPushButton>(*wizard, "按钮_next").text(), QStringLiteral("下一步(&N)"));
  EXPECT_EQ(vault.masterPassword(), gbk(QStringLiteral("旧密码")));
  EXPECT_EQ(dataFiles(), before);
}

TEST_F(WizardTest, ClosingInStepOneChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(ChangePasswordWizard&)> close;
  };
  const Case cases[] = {
      {"Esc", [](ChangePasswordWizard& w) { pressKey(w, Qt::Key_Escape); }},
      {"按钮_cancel", [](ChangePasswordWizard& w) { control<QPushButton>(w, "按钮_cancel").click(); }},
      {"the close box", [](ChangePasswordWizard& w) { w.close(); }},
  };
  // One snapshot serves all three cases, since none of them may write; the prompter must stay
  // silent throughout.
  const auto before = dataFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto wizard = open();
    typeInto(*wizard, "编辑框_密码1", "new");
    typeInto(*wizard, "编辑框_密码2", "new");
    c.close(*wizard);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_FALSE(wizard->converted());
    EXPECT_EQ(vault.masterPassword(), gbk(QStringLiteral("旧密码")));
    EXPECT_EQ(dataFiles(), before);
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(WizardTest, NextWithTwoEqualEntriesConvertsEverythingAndFinishes) {
  const QString fresh = QStringLiteral("新的密码");
  auto wizard = open();
  // setText instead of typing: the conversion reads the boxes' text, and the key-by-key path is
  // covered above.
  control<QLineEdit>(*wizard, "编辑框_密码1").setText(fresh);
  control<QLineEdit>(*wizard, "编辑框_密码2").setText(fresh);
  control<QPushButton>(*wizard, "按钮_next").click();

  // After the conversion the wizard stays open in step 2, with Next renamed to Finish and Cancel
  // disabled.
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_TRUE(wizard->converted());
  EXPECT_FALSE(control<QRadioButton>(*wizard, "单选框_第一步").isChecked());
  EXPECT_TRUE(control<QRadioButton>(*wizard, "单选框_第二步").isChecked());
  EXPECT_EQ(control<QStackedWidget>(*wizard, "选择夹1").currentIndex(), 1);
  EXPECT_EQ(control<QLabel>(*wizard, "标签_状态").text(), QStringLiteral("数据转换完毕！"));
  EXPECT_EQ(control<QPushButton>(*wizard, "按钮_next").text(), QStringLiteral("完成(&F)"));
  EXPECT_TRUE(control<QPushButton>(*wizard, "按钮_next").isEnabled());
  EXPECT_FALSE(control<QPushButton>(*wizard, "按钮_cancel").isEnabled());
  EXPECT_TRUE(prompter.prompts().empty());

  EXPECT_EQ(vault.masterPassword(), gbk(fresh));
  // The verifier now accepts only the new password, and each group's id reads back under it
  // through a fresh reader.
  EXPECT_TRUE(verifierAccepts(fresh));
  EXPECT_FALSE(verifierAccepts(QStringLiteral("旧密码")));
  for (int g = 1; g <= 3; ++g) {
    EXPECT_EQ(idUnder(fresh, g), "id" + std::to_string(g));
  }

  // The second click is Finish, which closes the wizard with Accepted.
  control<QPushButton>(*wizard, "按钮_next").click();
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

TEST_F(WizardTest, AConversionThatCannotBeCommittedSaysSoAndKeepsEverythingUnderTheOldPassword) {
  const QString fresh = QStringLiteral("新的密码");
  // Each listed commit failure is tried in turn, with a new snapshot and a new wizard per case.
  for (const ui_test::CommitFailure& c : ui_test::commitFailures) {
    SCOPED_TRACE(c.name);
    const auto before = dataFiles();
    auto wizard = open();
    control<QLineEdit>(*wizard, "编辑框_密码1").setText(fresh);
    control<QLineEdit>(*wizard, "编辑框_密码2").setText(fresh);
    {
      // The failing operations last only for the click, so the reads by dataFiles, verifierAccepts
      // and idUnder below work normally.
      FailingOperations failing(c.error, c.operation);
      control<QPushButton>(*wizard, "按钮_next").click();
    }

    const QString status = control<QLabel>(*wizard, "标签_状态").text();
    // The status is checked against the expected failure wording for this error; the failure is
    // shown in step 2 and never as a prompt.
    EXPECT_EQ(status, ui_test::failureText("数据转换失败，密码没有改变", c.error, status));
    EXPECT_TRUE(control<QRadioButton>(*wizard, "单选框_第二步").isChecked());
    EXPECT_EQ(control<QPushButton>(*wizard, "按钮_next").text(), QStringLiteral("完成(&F)"));
    EXPECT_TRUE(control<QPushButton>(*wizard, "按钮_next").isEnabled());
    EXPECT_FALSE(control<QPushButton>(*wizard, "按钮_cancel").isEnabled());
    EXPECT_TRUE(prompter.prompts().empty());

    // After the failure the folder keeps its old bytes, the verifier still accepts only 旧密码, and
    // every id still reads under it.
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(vault.masterPassword(), gbk(QStringLiteral("旧密码")));
    EXPECT_TRUE(verifierAccepts(QStringLiteral("旧密码")));
    EXPECT_FALSE(verifierAccepts(fresh));
    for (int g = 1; g <= 3; ++g) {
      EXPECT_EQ(idUnder(QStringLiteral("旧密码"), g), "id" + std::to_string(g));
    }

    // A failed conversion still ends in step 2, and its Finish button closes the wizard as after a
    // success.
    control<QPushButton>(*wizard, "按钮_next").click();
    EXPECT_FALSE(wizard->isVisible()) << "Finish still closes";
  }
}

TEST_F(WizardTest, ClearingAPasswordThatIsSetAsksFirstAndNoIsTheDefault) {
  const auto before = dataFiles();
  auto wizard = open();
  prompter.answerMessages({PromptAnswer::No});
  // Both boxes are empty, so Return acts as Next and asks about clearing before anything is
  // written.
  pressKey(*wizard, Qt::Key_Return);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(isMessageBox(prompter.prompts()[0],
                           QStringLiteral("确实要清除密码吗？\r\n\r\n清除后，打开Quorvel不再需要密码，"
                                          "任何能使用这台电脑或拿到数据文件夹的人都能看到全部帐号。"),
                           QStringLiteral("清除密码"), PromptIcon::Question, PromptButtons::YesNoDefaultNo));
  // Answering No leaves the wizard in step 1, the password unchanged and the folder byte-for-byte
  // as before.
  EXPECT_FALSE(wizard->converted());
  EXPECT_TRUE(control<QRadioButton>(*wizard, "单选框_第一步").isChecked());
  EXPECT_EQ(vault.masterPassword(), gbk(QStringLiteral("旧密码")));
  EXPECT_EQ(dataFiles(), before);
}

TEST_F(WizardTest, TwoEmptyEntriesClearThePassword) {
  auto wizard = open();
  // Yes to the single question clears the password; afterwards the empty password passes the
  // verifier and decrypts group 2's id.
  prompter.answerMessages({PromptAnswer::Yes});
  control<QPushButton>(*wizard, "按钮_next").click();
  EXPECT_EQ(prompter.prompts().size(), 1u) << "asked first";
  EXPECT_TRUE(wizard->converted());
  EXPECT_EQ(vault.masterPassword(), "");
  EXPECT_TRUE(verifierAccepts(QString())) << "the next start asks for no password";
  EXPECT_EQ(idUnder(QString(), 2), "id2");
  // Once the conversion is done Cancel is disabled, yet Esc still closes the wizard.
  pressKey(*wizard, Qt::Key_Escape);
  EXPECT_FALSE(wizard->isVisible()) << "Esc closes the finished wizard too";
}

// Names and identifiers read the same under any password: the window's lists need not be shown
// afresh, and the group the main window shows stays shown (test_group_panel.cpp shows it there).
TEST_F(WizardTest, TheConversionLeavesTheWindowsListsAsTheyWere) {
  // The lists stand in for the main window's; row 1 is group 2, as shownGroup confirms below.
  ui_test::FakeLists lists{store};
  lists.refillGroupList();
  lists.setCurrentGroupRow(1);
  // The refill counts are taken after the fixture's own refill, so only refills caused by the
  // wizard would change them.
  const int groupRefills = lists.groupRefills;
  const int accountRefills = lists.accountRefills;
  auto wizard = open();
  // Both boxes are empty, so Next asks about clearing the password, and Yes lets the conversion
  // run.
  prompter.answerMessages({PromptAnswer::Yes});  // the old password goes
  control<QPushButton>(*wizard, "按钮_next").click();
  ASSERT_TRUE(wizard->converted());
  EXPECT_EQ(lists.groupRefills, groupRefills);
  EXPECT_EQ(lists.accountRefills, accountRefills);
  EXPECT_EQ(lists.shownGroup(), 2);
  EXPECT_EQ(idUnder(QString(), 2), "id2") << "the shown group's records read under the new password";
}

}  // namespace
