// The group commands of the real main window when their change cannot reach the disk: adding,
// renaming and deleting a group warn with the reason, change no file, and the list shows what is on
// disk. A group file that cannot be read is named when the lists are filled.

#include <filesystem>
#include <optional>

#include <QLineEdit>

#include "commit_failure_test_support.h"
#include "folder_snapshot.h"
#include "main_window_test_support.h"
#include "qt/prompt_check.h"

namespace {

using namespace ui_test;

class GroupPanelFailureTest : public MainWindowTest {
 protected:
  QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

  QString shownText(size_t i) const {
    return i < prompter.prompts().size() ? prompter.prompts()[i].text : QString();
  }
  // Exactly one warning after `questions` questions the user answered.
  void expectOneWarning(const QString& text, const QString& caption, size_t questions = 0) {
    ASSERT_EQ(prompter.prompts().size(), questions + 1);
    EXPECT_TRUE(isMessageBox(prompter.prompts()[questions], text, caption, PromptIcon::Warning, PromptButtons::Ok));
  }
};

TEST_F(GroupPanelFailureTest, AGroupThatCannotBeAddedWarnsAndCreatesNoFile) {
  for (bool anyGroup : {false, true}) {
    for (const CommitFailure& c : commitFailures) {
      SCOPED_TRACE(std::string(anyGroup ? "beside a group, " : "into an empty folder, ") + c.name);
      prompter.clear();
      window.reset();
      if (anyGroup && store.groupCount() == 0) {
        addGroup("一", {"A"});
      }
      openWindow();
      const FolderSnapshot before = snapshotOf(data);
      {
        FailingOperations failing(c.error, c.operation);
        trigger(MainCommand::AddGroup);
      }
      expectOneWarning(failureText("分组没有增加", c.error, shownText(0)), "增加分组");
      EXPECT_EQ(snapshotOf(data), before);
      if (anyGroup) {
        EXPECT_EQ(groupRows(), QStringList{"一"});
        EXPECT_EQ(selectedGroupRow(), 0);
        EXPECT_EQ(accounts->shownGroup(), 1);
        EXPECT_EQ(accountRows(), rowsOf({"A"}));
      } else {
        EXPECT_TRUE(groupRows().isEmpty());
        EXPECT_EQ(accounts->shownGroup(), 0) << "the account list must not show the group that was not made";
      }
    }
  }
}

TEST_F(GroupPanelFailureTest, ARenameThatIsNotStoredWarnsAndTheRowShowsTheStoredName) {
  struct Case {
    std::string name;
    QString typed;
    const char* failingOperation;  // nullptr: every file operation works
    int error;
  };
  std::vector<Case> cases;
  for (const CommitFailure& c : commitFailures) {
    cases.push_back({c.name, "Work", c.operation, c.error});
  }
  // A group file cannot hold a line break in a name, not even one that is nothing else: the store's
  // rule calls that no blank but a name the files cannot keep, and the command refuses it.
  cases.push_back({"line break", "两\n行", nullptr, EINVAL});
  cases.push_back({"a line break alone", "\n", nullptr, EINVAL});
  addGroup("一");
  addGroup("二");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    openWindow();
    const FolderSnapshot before = snapshotOf(data);
    groupList().setCurrentRow(1);
    trigger(MainCommand::RenameGroup);
    ASSERT_NE(editor(), nullptr);
    editor()->setText(c.typed);
    {
      std::optional<FailingOperations> failing;
      if (c.failingOperation != nullptr) {
        failing.emplace(c.error, c.failingOperation);
      }
      pressKey(*window, Qt::Key_Return);
    }

    EXPECT_EQ(editor(), nullptr) << "editing has ended";
    expectOneWarning(failureText("分组没有重命名", c.error, shownText(0)), "重命名分组");
    EXPECT_EQ(snapshotOf(data), before);
    EXPECT_EQ(groupNameOf(2), "二");
    EXPECT_EQ(groupRows(), (QStringList{"一", "二"}));
    EXPECT_EQ(selectedGroupRow(), 1);
    EXPECT_EQ(accounts->shownGroup(), 2);
    window.reset();
  }
}

TEST_F(GroupPanelFailureTest, ADeletionThatCannotBeCommittedKeepsEveryGroupInItsPlace) {
  addGroup("一", {"A"});
  addGroup("二", {"B"});
  addGroup("三", {"C"});
  openWindow();
  for (const int row : {0, 1}) {
    for (const CommitFailure& c : commitFailures) {
      SCOPED_TRACE(std::string(row == 0 ? "first group, " : "middle group, ") + c.name);
      prompter.clear();
      const FolderSnapshot before = snapshotOf(data);
      groupList().setCurrentRow(row);
      prompter.answerMessages({PromptAnswer::Yes});  // the group holds an account
      {
        FailingOperations failing(c.error, c.operation);
        trigger(MainCommand::DeleteGroup);
      }

      expectOneWarning(failureText("分组没有删除", c.error, shownText(1)), "删除分组", 1);
      EXPECT_EQ(snapshotOf(data), before);
      for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(recordsOf(n), std::vector<Record>{recordOf(QString("ABC")[n - 1])}) << n;
      }
      EXPECT_EQ(groupRows(), (QStringList{"一", "二", "三"}));
      EXPECT_EQ(selectedGroupRow(), 0);
      EXPECT_EQ(accounts->shownGroup(), 1);
      EXPECT_EQ(accountRows(), rowsOf({"A"}));
    }
  }
}

// A group file that exists but cannot be read (a link to a folder) is no empty group: the group list
// says which file it could not read and lists the others, and choosing that group says it again.
TEST_F(GroupPanelFailureTest, AGroupFileThatCannotBeReadIsNamedWhenTheListsAreFilled) {
  addGroup("一", {"A"});
  addGroup("二", {"B"});
  addGroup("三", {"C"});
  std::filesystem::create_directory(data + "elsewhere");
  std::filesystem::remove(groupFile(2));
  std::filesystem::create_directory_symlink(data + "elsewhere", groupFile(2));
  const QString unread =
      QStringLiteral("无法读取文件：%1\r\n%2").arg(QString::fromStdString(groupFile(2)), systemErrorText(EISDIR));

  openWindow();
  expectOneWarning("分组没有全部列出：" + unread, "Quorvel");
  EXPECT_EQ(groupRows(), (QStringList{"一", "", "三"}));
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_EQ(accountRows(), rowsOf({"A"}));

  prompter.clear();
  groupList().setCurrentRow(1);
  expectOneWarning("帐号没有列出：" + unread, "Quorvel");
  EXPECT_TRUE(accountRows().isEmpty());

  prompter.clear();
  groupList().setCurrentRow(2);
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_EQ(accountRows(), rowsOf({"C"}));
}

}  // namespace
