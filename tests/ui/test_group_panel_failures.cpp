// The group commands of the real main window when their change cannot reach the disk: adding,
// renaming and deleting a group warn with the reason, change no file, and the list shows what is on
// disk.

#include <QLineEdit>
#include <optional>

#include "failing_disk_test_support.h"
#include "main_window_test_support.h"

namespace {

using namespace ui_test;

class GroupPanelFailureTest : public MainWindowTest {
 protected:
  QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

  // Exactly one warning after `questions` questions the user answered.
  void expectOneWarning(const QString& text, const QString& caption, size_t questions = 0) {
    ASSERT_EQ(prompter.prompts().size(), questions + 1);
    const RecordedPrompt& warning = prompter.prompts()[questions];
    EXPECT_EQ(warning.text, text);
    EXPECT_EQ(warning.caption, caption);
    EXPECT_EQ(warning.icon, PromptIcon::Warning);
    EXPECT_EQ(warning.buttons, PromptButtons::Ok);
  }
};

TEST_F(GroupPanelFailureTest, AddingAGroupOnAFullDiskWarnsAndCreatesNoFile) {
  for (bool anyGroup : {false, true}) {
    SCOPED_TRACE(anyGroup ? "beside a group" : "into an empty folder");
    prompter.clear();
    if (anyGroup) {
      window.reset();
      addGroup("一", {"A"});
    }
    openWindow();
    const auto before = folderContents(data);
    {
      FullDisk full;
      trigger(MainCommand::AddGroup);
    }
    expectOneWarning(failureText("分组没有增加", EFBIG), "增加分组");
    EXPECT_EQ(folderContents(data), before);
    if (anyGroup) {
      EXPECT_EQ(groupRows(), QStringList{"一"});
      EXPECT_EQ(selectedGroupRow(), 0);
      EXPECT_EQ(store.groupFile(), groupFile(1));
      EXPECT_EQ(accountRows(), rowsOf({"A"}));
    } else {
      EXPECT_TRUE(groupRows().isEmpty());
      EXPECT_TRUE(store.groupFile().empty()) << "the store must not point at the file that was not made";
    }
  }
}

TEST_F(GroupPanelFailureTest, ARenameThatIsNotStoredWarnsAndTheRowShowsTheStoredName) {
  struct Case {
    const char* name;
    QString typed;
    bool fullDisk;
    int error;
  };
  const Case cases[] = {
      {"full disk", "Work", true, EFBIG},
      // A group file cannot hold a line break in a name.
      {"line break", "两\n行", false, EINVAL},
  };
  addGroup("一");
  addGroup("二");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    openWindow();
    const auto before = folderContents(data);
    groupList().setCurrentRow(1);
    trigger(MainCommand::RenameGroup);
    ASSERT_NE(editor(), nullptr);
    editor()->setText(c.typed);
    {
      std::optional<FullDisk> full;
      if (c.fullDisk) {
        full.emplace();
      }
      pressKey(*window, Qt::Key_Return);
    }

    EXPECT_EQ(editor(), nullptr) << "editing has ended";
    expectOneWarning(failureText("分组没有重命名", c.error), "重命名分组");
    EXPECT_EQ(folderContents(data), before);
    EXPECT_EQ(groupNameOf(2), "二");
    EXPECT_EQ(groupRows(), (QStringList{"一", "二"}));
    EXPECT_EQ(selectedGroupRow(), 1);
    EXPECT_EQ(store.groupFile(), groupFile(2));
    window.reset();
  }
}

TEST_F(GroupPanelFailureTest, ADeletionThatCannotBeCommittedKeepsEveryGroupInItsPlace) {
  struct Case {
    const char* name;
    int row;
    bool fullDisk;
    int error;
  };
  const Case cases[] = {
      {"first group, full disk", 0, true, EFBIG},
      {"middle group, full disk", 1, true, EFBIG},
      {"first group, unrecovered commit record", 0, false, EEXIST},
      {"middle group, unrecovered commit record", 1, false, EEXIST},
  };
  addGroup("一", {"A"});
  addGroup("二", {"B"});
  addGroup("三", {"C"});
  openWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    if (!c.fullDisk) {
      leaveUnrecoveredJournal(data);
    }
    const auto before = folderContents(data);
    groupList().setCurrentRow(c.row);
    prompter.answerMessages({PromptAnswer::Yes});  // the group holds an account
    {
      std::optional<FullDisk> full;
      if (c.fullDisk) {
        full.emplace();
      }
      trigger(MainCommand::DeleteGroup);
    }

    expectOneWarning(failureText("分组没有删除", c.error), "删除分组", 1);
    EXPECT_EQ(folderContents(data), before);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(recordsOf(n), std::vector<Record>{recordOf(QString("ABC")[n - 1])}) << n;
    }
    EXPECT_EQ(groupRows(), (QStringList{"一", "二", "三"}));
    EXPECT_EQ(selectedGroupRow(), 0);
    EXPECT_EQ(store.groupFile(), groupFile(1));
    EXPECT_EQ(accountRows(), rowsOf({"A"}));
  }
}

}  // namespace
