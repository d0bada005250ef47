// The account dialog on its own: adding, editing and viewing a record in a real data folder, the
// rules of a typed record in the dialog's words (required fields, fields the files cannot keep), a
// save that does not reach the disk, the layout of view mode, Esc and Tab order.

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "accounts_test_support.h"
#include "commit_failure_test_support.h"
#include "folder_snapshot.h"
#include "qt/prompt_check.h"
#include "qt/scripted_prompter.h"
#include "ui/dialogs/account_dialog.h"

namespace {

using namespace ui_test;

// A record as the store holds it after the dialog saved `typed`: line breaks as CR LF.
Record stored(Record typed) {
  // Only the notes are converted: every "\n" becomes "\r\n", so "一\n二" becomes "一\r\n二". The other
  // fields are left as typed.
  typed.info.replace("\n", "\r\n");
  return typed;
}

// Each test starts with one group, read back as group 1, holding 甲, 乙 and 丙 at rows 0, 1 and 2. A
// single FakeLists records selections and refills.
class AccountDialogTest : public DataFolderTest {
 protected:
  AccountDialogTest() {
    addGroup(QStringLiteral("工作"), {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    // The fake group list is filled from the store before any dialog opens. The last test does the
    // same with a store that has no group, and adding then warns.
    lists.refillGroupList();
  }

  // A dialog opened as the account panel opens it, shown and active.
  std::unique_ptr<AccountDialog> open(AccountDialogMode mode) {
    // The same FakeLists object is passed for both of the dialog's list parameters.
    auto dialog = std::make_unique<AccountDialog>(mode, prompter, store, lists, lists);
    showActive(*dialog);
    return dialog;
  }

  // The fields are filled in Record's brace order (name, id, password, e-mail, notes), which is
  // the order the case tables use.
  static void fill(QWidget& dialog, const Record& r) {
    control<QLineEdit>(dialog, "编辑框_名称")->setText(r.name);
    control<QLineEdit>(dialog, "编辑框_帐号")->setText(r.id);
    control<QLineEdit>(dialog, "编辑框_密码")->setText(r.password);
    control<QLineEdit>(dialog, "编辑框_邮箱")->setText(r.email);
    control<QPlainTextEdit>(dialog, "编辑框_补充信息")->setPlainText(r.info);
  }

  // Reads the fields back in the same order, so a result compares directly with what fill() was
  // given or with Record{}.
  static Record shown(QWidget& dialog) {
    return {control<QLineEdit>(dialog, "编辑框_名称")->text(), control<QLineEdit>(dialog, "编辑框_帐号")->text(),
            control<QLineEdit>(dialog, "编辑框_密码")->text(), control<QLineEdit>(dialog, "编辑框_邮箱")->text(),
            control<QPlainTextEdit>(dialog, "编辑框_补充信息")->toPlainText()};
  }

  static void clickOk(QWidget& dialog) { control<QPushButton>(dialog, "按钮_确定")->click(); }

  ScriptedPrompter prompter;
  FakeLists lists{store};
};

TEST_F(AccountDialogTest, AddingSavesTheRecordExactlyAsTypedThenConfirmsRefillsAndCloses) {
  const Record cases[] = {
      {"新帐号", "me@id", "秘密 密码", "me@example.com", "第一行\n第二行\n"},
      {" ", "x", "y", "", ""},  // a single blank is a name; the optional fields may stay empty
      {"  前后空格  ", " id ", " pw ", " ", "\n"},
  };
  for (const Record& typed : cases) {
    SCOPED_TRACE(typed.name.toStdString());
    prompter.clear();
    // Taken before the dialog opens, so the expected list is this one with the new record appended
    // at the end.
    const std::vector<Record> before = recordsOf(1);
    const int refills = lists.accountRefills;

    auto dialog = open(AccountDialogMode::Add);
    EXPECT_EQ(dialog->windowTitle(), "添加帐号");
    // A hotkey id of 0 means no hotkey was registered.
    EXPECT_EQ(dialog->hotkeyId(), 0) << "no X11 display on the offscreen platform";
    EXPECT_EQ(shown(*dialog), Record{}) << "an add dialog starts empty";
    fill(*dialog, typed);
    clickOk(*dialog);

    std::vector<Record> expected = before;
    expected.push_back(stored(typed));
    EXPECT_EQ(recordsOf(1), expected);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(
        isMessageBox(prompter.prompts()[0], "数据已保存！", "添加帐号", PromptIcon::Information, PromptButtons::Ok));
    // A successful save refills the account list exactly once.
    EXPECT_EQ(lists.accountRefills, refills + 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
  }
}

TEST_F(AccountDialogTest, AnEmptyRequiredFieldWarnsWritesNothingAndKeepsTheDialogsContents) {
  struct Case {
    AccountDialogMode mode;
    Record typed;
    QString caption;
  };
  const Case cases[] = {
      {AccountDialogMode::Add, {"名称", "帐号", "", "mail", "info"}, "添加帐号"},
      {AccountDialogMode::Add, {"", "帐号", "密码", "", ""}, "添加帐号"},
      {AccountDialogMode::Add, {"名称", "", "密码", "", ""}, "添加帐号"},
      {AccountDialogMode::Add, {}, "添加帐号"},
      {AccountDialogMode::Edit, {"", "id-乙", "pw-乙", "乙@example.com", "info of 乙"}, "编辑帐号"},
  };
  // Edit opens on row 1, 乙. Its case keeps 乙's values and clears only the name.
  lists.selected = {1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString() + " " + c.typed.name.toStdString());
    prompter.clear();
    // The file's bytes are compared, so the check catches any write at all, not only a change in
    // the records.
    const std::string fileBefore = TempFolder::read(groupFile(1));

    auto dialog = open(c.mode);
    fill(*dialog, c.typed);
    clickOk(*dialog);

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(isMessageBox(prompter.prompts()[0], "名称、帐号、密码 三个项必须填写，不能为空！", c.caption,
                             PromptIcon::Warning, PromptButtons::Ok));
    EXPECT_EQ(TempFolder::read(groupFile(1)), fileBefore);
    EXPECT_TRUE(dialog->isVisible());
    // Everything typed, empty fields included, is still in the boxes after the warning.
    EXPECT_EQ(shown(*dialog), c.typed);
  }
}

// A required field of nothing but blanks is filled: blanks count, as they always have.
TEST_F(AccountDialogTest, BlanksFillARequiredField) {
  // The name " ", the id "  " and the password " " are not empty, so the record is accepted and
  // stored unchanged, without trimming.
  auto dialog = open(AccountDialogMode::Add);
  const Record blanks{" ", "  ", " ", "", ""};
  fill(*dialog, blanks);
  clickOk(*dialog);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text, "数据已保存！");
  EXPECT_EQ(recordsOf(1).back(), blanks);
}

// What the files cannot keep (a line break in the name, a NUL character anywhere) is refused before
// anything is written, with the field named; nothing of the record is stored.
TEST_F(AccountDialogTest, AFieldTheFilesCannotKeepIsRefusedByName) {
  // A one-character string holding NUL, built from a QChar because a C string would end at that
  // character.
  const QString nul(QChar(u'\0'));
  const struct {
    const char* what;
    Record typed;
    const char* field;
  } cases[] = {
      {"a line break in the name", {"两\n行", "i", "p", "m", "x"}, "名称"},
      {"a NUL in the account", {"n", "i" + nul + "d", "p", "m", "x"}, "帐号"},
      {"a NUL in the password", {"n", "i", "p" + nul, "m", "x"}, "密码"},
      {"a NUL in the e-mail address", {"n", "i", "p", nul + "m", "x"}, "邮箱"},
      {"a NUL in the notes", {"n", "i", "p", "m", "x" + nul + "\ny"}, "补充信息"},
  };
  lists.selected = {1};
  for (const AccountDialogMode mode : {AccountDialogMode::Add, AccountDialogMode::Edit}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(mode == AccountDialogMode::Add ? "add, " : "edit, ") + c.what);
      prompter.clear();
      // The whole data folder is snapshotted, so a refused record leaves no trace in any file.
      const FolderSnapshot before = snapshotOf(data);
      auto dialog = open(mode);
      fill(*dialog, c.typed);
      clickOk(*dialog);

      ASSERT_EQ(prompter.prompts().size(), 1u);
      EXPECT_TRUE(isMessageBox(
          prompter.prompts()[0],
          QStringLiteral("“%1”一项中有无法保存的字符（名称中的换行，或空字符），请删去后再保存！").arg(c.field),
          mode == AccountDialogMode::Add ? "添加帐号" : "编辑帐号", PromptIcon::Warning, PromptButtons::Ok));
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(shown(*dialog), c.typed);
      EXPECT_EQ(snapshotOf(data), before);
    }
  }
}

// Rows 1 and 2 (乙 and 丙) are selected; view and edit both open on row 1, the lower index.
TEST_F(AccountDialogTest, EditAndViewWorkOnTheLowestSelectedRow) {
  lists.selected = {1, 2};
  auto view = open(AccountDialogMode::View);
  EXPECT_EQ(shown(*view), recordOf("乙"));
  view->close();

  auto edit = open(AccountDialogMode::Edit);
  EXPECT_EQ(edit->windowTitle(), "编辑帐号");
  EXPECT_EQ(shown(*edit), recordOf("乙"));
  const Record changed{"乙改", "新id", "新密码", "", "一\n二"};
  fill(*edit, changed);
  clickOk(*edit);

  // The edited record replaces 乙 in place, and the order of the group is kept.
  EXPECT_EQ(recordsOf(1), (std::vector<Record>{recordOf("甲"), stored(changed), recordOf("丙")}));
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text, "数据已保存！");
  EXPECT_EQ(prompter.prompts()[0].caption, "编辑帐号");
  EXPECT_FALSE(edit->isVisible());

  lists.selected = {1};
  auto again = open(AccountDialogMode::View);
  // The "\r\n" on disk is shown as "\n" again, so the box holds exactly the text that was typed.
  EXPECT_EQ(shown(*again), changed) << "line breaks come back as typed";
}

TEST_F(AccountDialogTest, ASaveThatDoesNotReachTheDiskWarnsKeepsEverythingTypedAndChangesNothing) {
  struct Case {
    std::string name;
    AccountDialogMode mode;
    Record typed;
    const char* failingOperation;  // nullptr: every file operation works
    int error;
    QString caption;
  };
  // Two cases are made for each way of failing, one add and one edit, so three failures give six
  // cases.
  std::vector<Case> cases;
  for (const CommitFailure& c : commitFailures) {
    // Each edit differs from the record the one before saved, so that there is something to write.
    const QString edited = QStringLiteral("乙改") + c.name;
    cases.push_back(
        {std::string("add, ") + c.name, AccountDialogMode::Add, recordOf("新"), c.operation, c.error, "添加帐号"});
    cases.push_back({std::string("edit, ") + c.name,
                     AccountDialogMode::Edit,
                     {edited, "新id", "新密码", "", "一\n二"},
                     c.operation,
                     c.error,
                     "编辑帐号"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    lists.selected = {1};
    // Taken before the dialog opens, so any file the failed save touched would show up as a
    // difference.
    const FolderSnapshot before = snapshotOf(data);
    const int refills = lists.accountRefills;

    auto dialog = open(c.mode);
    fill(*dialog, c.typed);
    {
      // The optional limits the failure to this block. It is destroyed before the checks and the
      // retry below, so those run with working file operations.
      std::optional<FailingOperations> failing;
      if (c.failingOperation != nullptr) {
        failing.emplace(c.error, c.failingOperation);
      }
      clickOk(*dialog);
    }

    ASSERT_EQ(prompter.prompts().size(), 1u);
    // Given the shown text, failureText returns it unchanged only when it has the form "帐号没有保存：",
    // a line naming a file of the data folder, CR LF, then the reason. Otherwise it expects just
    // the prefix and the reason, so any other text fails the check.
    EXPECT_TRUE(isMessageBox(prompter.prompts()[0], failureText("帐号没有保存", c.error, prompter.prompts()[0].text), c.caption,
                             PromptIcon::Warning, PromptButtons::Ok));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shown(*dialog), c.typed);
    // Nothing was written, so the account list was not refilled.
    EXPECT_EQ(lists.accountRefills, refills) << "nothing changed that the list could show";
    EXPECT_EQ(snapshotOf(data), before);

    if (c.failingOperation != nullptr) {
      // With the disk working again the same dialog saves what was typed, once.
      const std::vector<Record> records = recordsOf(1);
      prompter.clear();
      clickOk(*dialog);
      ASSERT_EQ(prompter.prompts().size(), 1u);
      EXPECT_EQ(prompter.prompts()[0].text, "数据已保存！");
      EXPECT_FALSE(dialog->isVisible());
      std::vector<Record> expected = records;
      if (c.mode == AccountDialogMode::Add) {
        expected.push_back(stored(c.typed));
      } else {
        // Edit mode replaces row 1, the selected 乙.
        expected[1] = stored(c.typed);
      }
      EXPECT_EQ(recordsOf(1), expected);
    }
  }
}

TEST_F(AccountDialogTest, LineBreaksOfTheAdditionalInformationAreStoredAsCarriageReturnLineFeed) {
  auto dialog = open(AccountDialogMode::Add);
  fill(*dialog, {"n", "i", "p", "", "a\nb"});
  clickOk(*dialog);
  // A second store reading the same folder, so the check looks at what was saved rather than at
  // the dialog's store.
  AccountStore reader{data, vault};
  reader.selectGroup(1);
  reader.setCurrentAccount(4);
  EXPECT_EQ(reader.accountInfo(), "a\r\nb");
}

TEST_F(AccountDialogTest, ViewModeShowsReadOnlyBoxesWithoutCancelAndClosesOnOkOrEsc) {
  lists.selected = {0};
  const std::string fileBefore = TempFolder::read(groupFile(1));
  // Each pass opens a new dialog; the first closes it with OK and the second with Esc.
  for (bool byEsc : {false, true}) {
    auto dialog = open(AccountDialogMode::View);
    EXPECT_EQ(dialog->windowTitle(), "查看帐号");
    EXPECT_EQ(dialog->hotkeyId(), 0);
    EXPECT_EQ(control<QLabel>(*dialog, "标签_注意事项")->text(), "提示：查看模式下，不能更改任何内容。");
    EXPECT_EQ(control<QLabel>(*dialog, "标签_提示")->text(), "提示：按 Esc 键即可快速关闭窗口");
    EXPECT_TRUE(control<QLabel>(*dialog, "标签10")->isVisible()) << "the asterisks stay";
    for (const char* name : {"编辑框_名称", "编辑框_帐号", "编辑框_密码", "编辑框_邮箱"}) {
      EXPECT_TRUE(control<QLineEdit>(*dialog, name)->isReadOnly()) << name;
      // The read-only boxes can still take focus.
      EXPECT_NE(control<QLineEdit>(*dialog, name)->focusPolicy(), Qt::NoFocus) << name;
    }
    EXPECT_TRUE(control<QPlainTextEdit>(*dialog, "编辑框_补充信息")->isReadOnly());
    EXPECT_FALSE(control<QPushButton>(*dialog, "按钮_取消")->isVisible());
    // In view mode OK sits at x 292, 68 pixels further right than its place in add and edit mode
    // (224).
    EXPECT_EQ(control<QPushButton>(*dialog, "按钮_确定")->geometry(), QRect(292, 329, 60, 23));

    // Typing into a read-only box changes nothing.
    control<QLineEdit>(*dialog, "编辑框_名称")->setFocus();
    pressKey(*dialog, Qt::Key_X, Qt::NoModifier, "x");
    // The "x" typed into the read-only name box leaves the whole record as 甲's.
    EXPECT_EQ(shown(*dialog), recordOf("甲"));

    if (byEsc) {
      pressKey(*dialog, Qt::Key_Escape);
    } else {
      clickOk(*dialog);
    }
    EXPECT_FALSE(dialog->isVisible());
  }
  // Neither pass showed a prompt or changed the group's file.
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_EQ(TempFolder::read(groupFile(1)), fileBefore);
}

TEST_F(AccountDialogTest, AddAndEditLayoutsKeepCancelAndIgnoreEsc) {
  // Edit mode opens on 丙, and the check after Cancel shows that 丙 is untouched.
  lists.selected = {2};
  for (AccountDialogMode mode : {AccountDialogMode::Add, AccountDialogMode::Edit}) {
    auto dialog = open(mode);
    EXPECT_EQ(control<QLabel>(*dialog, "标签_注意事项")->text(), "注意：带*号的项目必须填写，其余可选填");
    EXPECT_EQ(control<QLabel>(*dialog, "标签_提示")->text(), "提示：按 Ctrl+Enter 组合键即可保存");
    EXPECT_EQ(control<QPushButton>(*dialog, "按钮_确定")->geometry(), QRect(224, 329, 60, 23));
    EXPECT_TRUE(control<QPushButton>(*dialog, "按钮_取消")->isVisible());
    EXPECT_FALSE(control<QLineEdit>(*dialog, "编辑框_名称")->isReadOnly());
    EXPECT_EQ(control<QLineEdit>(*dialog, "编辑框_密码")->echoMode(), QLineEdit::Normal) << "shown in clear";

    control<QLineEdit>(*dialog, "编辑框_名称")->setText("typed");
    // In add and edit mode Esc does not close the dialog, so the typed text is not lost.
    pressKey(*dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    // Enter in a one-line box does not press OK either.
    control<QLineEdit>(*dialog, "编辑框_帐号")->setFocus();
    pressKey(*dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(prompter.prompts().empty());

    // Cancel closes without saving: the group still has three records, and 丙 keeps its name
    // despite "typed".
    control<QPushButton>(*dialog, "按钮_取消")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(recordsOf(1).size(), 3u);
    EXPECT_EQ(recordsOf(1)[2], recordOf("丙"));
  }
}

TEST_F(AccountDialogTest, TabRunsThroughTheBoxesThenTheButtons) {
  auto dialog = open(AccountDialogMode::Add);
  EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(*dialog, "编辑框_名称"));
  // The last step returns to the name box, so Tab cycles through the dialog.
  for (const char* next :
       {"编辑框_帐号", "编辑框_密码", "编辑框_邮箱", "编辑框_补充信息", "按钮_确定", "按钮_取消", "编辑框_名称"}) {
    pressKey(*dialog, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(*dialog, next)) << next;
  }
  // Enter in the additional information starts a new line.
  control<QPlainTextEdit>(*dialog, "编辑框_补充信息")->setFocus();
  pressKey(*dialog, Qt::Key_A, Qt::NoModifier, "a");
  // Return carrying "\r" starts a new line in the box, which reads back as "\n".
  pressKey(*dialog, Qt::Key_Return, Qt::NoModifier, "\r");
  pressKey(*dialog, Qt::Key_B, Qt::NoModifier, "b");
  EXPECT_EQ(control<QPlainTextEdit>(*dialog, "编辑框_补充信息")->toPlainText(), "a\nb");
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(AccountDialogTest, AddingWithoutAChosenGroupWarnsAndCreatesNoFile) {
  TempFolder emptyFolder;
  // A data folder with no group file, so there is no group to add to.
  const std::string emptyData = emptyFolder.path() + "/data/";
  std::filesystem::create_directory(emptyData);
  AccountStore emptyStore{emptyData, vault};
  FakeLists none{emptyStore};
  none.refillGroupList();

  AccountDialog dialog(AccountDialogMode::Add, prompter, emptyStore, none, none);
  showActive(dialog);
  fill(dialog, recordOf("无处可去"));
  clickOk(dialog);

  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "添加帐号");
  EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Warning);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(shown(dialog), recordOf("无处可去"));
  // The warning came before any write, so the folder is still empty.
  EXPECT_TRUE(std::filesystem::is_empty(emptyData));
}

}  // namespace
