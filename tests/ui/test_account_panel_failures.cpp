// The account commands of the real main window when their change cannot reach the disk: deleting
// and moving accounts warn with the reason, change no file, and the lists show what is on disk.

#include <optional>

#include <QComboBox>
#include <QPushButton>

#include "commit_failure_test_support.h"
#include "folder_snapshot.h"
#include "main_window_test_support.h"
#include "qt/prompt_check.h"

namespace {

using namespace ui_test;

using AccountPanelFailureTest = MainWindowTest;

TEST_F(AccountPanelFailureTest, ADeletionThatCannotBeCommittedWarnsKeepsEveryRecordAndListsThemAgain) {
  openWithTwoGroups();
  // Each entry of commitFailures makes one kind of disk operation fail with a given error.
  for (const CommitFailure& c : commitFailures) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    const FolderSnapshot before = snapshotOf(data);
    prompter.answerMessages({PromptAnswer::Yes});
    selectAccountRows({1, 3});
    {
      // FailingOperations lives only inside these braces, so only the delete runs against the
      // failing disk.
      FailingOperations failing(c.error, c.operation);
      trigger(MainCommand::DeleteAccounts);
    }

    // The Yes answer to the question comes first, then a warning under the same caption.
    ASSERT_EQ(prompter.prompts().size(), 2u);
    EXPECT_EQ(prompter.prompts()[0].caption, "删除帐号") << "the question comes first";
    EXPECT_TRUE(isMessageBox(prompter.prompts()[1], failureText("帐号没有删除", c.error, prompter.prompts()[1].text), "删除帐号",
                             PromptIcon::Warning, PromptButtons::Ok));
    // The snapshot of the whole data folder must equal the one taken before the delete, and the
    // list is filled again with all five accounts.
    EXPECT_EQ(snapshotOf(data), before);
    EXPECT_EQ(accountRows(), rowsOf({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(recordsOf(1).size(), 5u);
  }

  // With the disk working again the same command deletes and compacts as ever.
  prompter.clear();
  prompter.answerMessages({PromptAnswer::Yes});
  selectAccountRows({1, 3});
  trigger(MainCommand::DeleteAccounts);
  EXPECT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(accountRows(), rowsOf({"A", "C", "E"}));
  EXPECT_EQ(recordsOf(1), (std::vector<Record>{recordOf("A"), recordOf("C"), recordOf("E")}));
}

TEST_F(AccountPanelFailureTest, AMoveThatCannotBeCommittedLeavesBothGroupsAndShowsTheSourceAgain) {
  openWithTwoGroups();
  for (const CommitFailure& c : commitFailures) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    const FolderSnapshot before = snapshotOf(data);
    // From the second group, the one shown, into the first.
    groupList().setCurrentRow(1);
    // Rows 0 and 2 of the second group are X and Z.
    selectAccountRows({0, 2});
    // The failure is kept in an optional so that it is active only around the OK click, not while
    // the dialog opens or after it closes.
    std::optional<FailingOperations> failing;
    EXPECT_TRUE(whileModal([&] { trigger(MainCommand::MoveAccounts); },
                           [&](QWidget& modal) {
                             // Index 0 is the first group, the only other group.
                             modal.findChild<QComboBox*>("组合框1")->setCurrentIndex(0);
                             failing.emplace(c.error, c.operation);
                             modal.findChild<QPushButton*>("按钮_确定")->click();
                             failing.reset();
                             // The dialog closes even though the move failed.
                             EXPECT_FALSE(modal.isVisible());
                           }));

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(isMessageBox(prompter.prompts()[0], failureText("帐号没有移动", c.error, prompter.prompts()[0].text), "移动到分组...",
                             PromptIcon::Warning, PromptButtons::Ok));
    EXPECT_EQ(snapshotOf(data), before);
    EXPECT_EQ(recordsOf(1).size(), 5u);
    EXPECT_EQ(recordsOf(2), (std::vector<Record>{recordOf("X"), recordOf("Y"), recordOf("Z")}));
    // After the failure, the second group is still selected and shown with X, Y and Z.
    EXPECT_EQ(selectedGroupRow(), 1);
    EXPECT_EQ(accounts->shownGroup(), 2);
    EXPECT_EQ(accountRows(), rowsOf({"X", "Y", "Z"}));
  }
}

}  // namespace
