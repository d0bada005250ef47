// Ctrl+Enter in the account dialog where no system-wide key can be had (Qt's offscreen platform):
// the dialog's own shortcut saves exactly as OK does, once per press.

#include <QLineEdit>
#include <QPlainTextEdit>

#include "accounts_test_support.h"
#include "qt/scripted_prompter.h"
#include "ui/dialogs/account_dialog.h"

namespace {

using namespace ui_test;

// Every test starts with group 1 holding the single record 甲, and the group list is refilled after
// that group is written.
class AccountDialogShortcutTest : public DataFolderTest {
 protected:
  AccountDialogShortcutTest() {
    addGroup(QStringLiteral("工作"), {QStringLiteral("甲")});
    lists.refillGroupList();
  }

  // The dialog is shown and made active before any typing, and each box is found by its object
  // name; findChild gives null for a name that is not there, so a renamed box stops the test here.
  std::unique_ptr<AccountDialog> openFilled(AccountDialogMode mode, const Record& r) {
    auto dialog = std::make_unique<AccountDialog>(mode, prompter, store, lists, lists);
    showActive(*dialog);
    dialog->findChild<QLineEdit*>("编辑框_名称")->setText(r.name);
    dialog->findChild<QLineEdit*>("编辑框_帐号")->setText(r.id);
    dialog->findChild<QLineEdit*>("编辑框_密码")->setText(r.password);
    dialog->findChild<QLineEdit*>("编辑框_邮箱")->setText(r.email);
    dialog->findChild<QPlainTextEdit*>("编辑框_补充信息")->setPlainText(r.info);
    return dialog;
  }

  ScriptedPrompter prompter;
  FakeLists lists{store};
};

TEST_F(AccountDialogShortcutTest, CtrlEnterSavesLikeOkWhicheverBoxHasTheFocus) {
  struct Case {
    const char* focus;
    Qt::Key key;
  };
  // The focus is in a line edit, the password box, the multi-line box and the Cancel button, with
  // both Return and keypad Enter; Ctrl+Enter must save from each of them.
  const Case cases[] = {
      {"编辑框_名称", Qt::Key_Return},
      {"编辑框_密码", Qt::Key_Enter},
      {"编辑框_补充信息", Qt::Key_Return},
      {"按钮_取消", Qt::Key_Return},
  };
  // Nothing is removed between cases, so expected grows by one per case: it starts as 甲 and holds
  // five records after the fourth case.
  std::vector<Record> expected = recordsOf(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    prompter.clear();
    // Naming each record after the focused box keeps the four added records distinct.
    const Record typed = recordOf(QString::fromUtf8(c.focus));
    auto dialog = openFilled(AccountDialogMode::Add, typed);
    dialog->findChild<QWidget*>(QString::fromUtf8(c.focus))->setFocus();
    // Counted from here, each press must refill the account list exactly once.
    const int refills = lists.accountRefills;

    pressKey(*dialog, c.key, Qt::ControlModifier);

    expected.push_back(typed);
    EXPECT_EQ(recordsOf(1), expected);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].text, "数据已保存！");
    EXPECT_EQ(prompter.prompts()[0].caption, "添加帐号");
    EXPECT_EQ(lists.accountRefills, refills + 1);
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST_F(AccountDialogShortcutTest, PressesWhileTheSavedBoxIsOpenAreIgnored) {
  auto dialog = openFilled(AccountDialogMode::Add, recordOf("一次"));
  int pressesDuringBox = 0;
  // The hook runs while the saved box is up. The counter lets only the first prompt press again
  // and call runOkAction, so a second accepted save would show up as a second prompt and a third
  // record.
  prompter.onPrompt = [&](const RecordedPrompt&) {
    if (pressesDuringBox++ == 0) {
      pressKey(*dialog, Qt::Key_Return, Qt::ControlModifier);
      dialog->runOkAction();
    }
  };
  pressKey(*dialog, Qt::Key_Return, Qt::ControlModifier);

  EXPECT_EQ(recordsOf(1), (std::vector<Record>{recordOf("甲"), recordOf("一次")}));
  EXPECT_EQ(prompter.prompts().size(), 1u);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(AccountDialogShortcutTest, CtrlEnterWithAnEmptyRequiredFieldOnlyWarns) {
  auto dialog = openFilled(AccountDialogMode::Add, {"名称", "帐号", "", "", ""});
  pressKey(*dialog, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Warning);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(recordsOf(1).size(), 1u);
}

// The view dialog is destroyed at its closing brace, before the edit dialog is built.
TEST_F(AccountDialogShortcutTest, AfterAViewDialogCtrlEnterStillSavesAnEditDialog) {
  lists.selected = {0};
  {
    AccountDialog view(AccountDialogMode::View, prompter, store, lists, lists);
    showActive(view);
    pressKey(view, Qt::Key_Return, Qt::ControlModifier);
    view.close();
  }
  EXPECT_TRUE(prompter.prompts().empty()) << "view mode has no Ctrl+Enter";

  // Edit works on selected row 0, so the typed record replaces 甲 instead of being added.
  lists.selected = {0};
  const Record changed = recordOf("已改");
  auto edit = openFilled(AccountDialogMode::Edit, changed);
  pressKey(*edit, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(recordsOf(1), std::vector<Record>{changed});
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "编辑帐号");
}

}  // namespace
