// The move-to-group dialog on its own, in a real data folder: which records go where, the list rows
// it removes, compaction of the source group, the cases where it must move nothing, and a move that
// does not reach the disk.

#include <QComboBox>
#include <QPushButton>

#include "accounts_test_support.h"
#include "commit_failure_test_support.h"
#include "folder_snapshot.h"
#include "qt/prompt_check.h"
#include "qt/scripted_prompter.h"
#include "ui/dialogs/move_dialog.h"

namespace {

using namespace ui_test;

// Turns plain names into the records recordOf makes of them, keeping their order, so that a whole
// group file can be compared in one EXPECT_EQ.
std::vector<Record> recordsNamed(std::initializer_list<const char*> names) {
  std::vector<Record> records;
  for (const char* name : names) {
    records.push_back(recordOf(QString::fromUtf8(name)));
  }
  return records;
}

class MoveDialogTest : public DataFolderTest {
 protected:
  MoveDialogTest() {
    // Group rows 0, 1 and 2 stand for group files 1, 2 and 3. The tests pass a row to moveTo and
    // read files by number, so row 1 is file 2.
    addGroup(QStringLiteral("一"), {"A", "B", "C", "D", "E"});
    addGroup(QStringLiteral("二"), {"X", "Y", "Z"});
    addGroup(QStringLiteral("三"), {"P"});
    lists.refillGroupList();
  }

  // Shows the dialog with the group of row `target` chosen (nothing chosen when the list does not
  // offer it) and presses OK.
  void moveTo(int target) {
    // The one fake plays both list roles. A new dialog is built on each call, so it reads the
    // current group row and selection only when it opens.
    MoveDialog dialog(store, prompter, lists, lists);
    showActive(dialog);
    auto* combo = dialog.findChild<QComboBox*>("组合框1");
    // findData gives -1 for a row the combo does not offer, such as the source group.
    // setCurrentIndex(-1) then leaves nothing chosen, and OK is pressed with no target.
    combo->setCurrentIndex(combo->findData(target));
    dialog.findChild<QPushButton*>("按钮_确定")->click();
    EXPECT_FALSE(dialog.isVisible());
  }

  // Raw bytes of the three group files, so a case that must change nothing is checked byte for
  // byte rather than through parsed records.
  std::vector<std::string> fileBytes() {
    return {TempFolder::read(groupFile(1)), TempFolder::read(groupFile(2)), TempFolder::read(groupFile(3))};
  }

  ScriptedPrompter prompter;
  FakeLists lists{store};
};

TEST_F(MoveDialogTest, TheComboListsTheOtherGroupsInOrderWithTheFirstChosen) {
  const struct {
    int source;
    QStringList offered;
  } cases[] = {{0, {"二", "三"}}, {1, {"一", "三"}}, {2, {"一", "二"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // Each source row must drop out of the offered list while the other two keep their file order.
    lists.setCurrentGroupRow(c.source);
    MoveDialog dialog(store, prompter, lists, lists);
    EXPECT_EQ(dialog.windowTitle(), "移动到分组...");
    auto* combo = dialog.findChild<QComboBox*>("组合框1");
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i) {
      offered << combo->itemText(i);
      // itemData holds a group row, the value moveTo looks up with findData.
      EXPECT_NE(combo->itemData(i).toInt(), c.source) << "the source group is not offered";
    }
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(combo->currentIndex(), 0);
  }

  // With no groups at all the combo is empty and nothing is chosen.
  FakeLists none{store};
  MoveDialog empty(store, prompter, none, none);
  EXPECT_EQ(empty.findChild<QComboBox*>("组合框1")->count(), 0);
  EXPECT_EQ(empty.findChild<QComboBox*>("组合框1")->currentIndex(), -1);
}

TEST_F(MoveDialogTest, MovingAccountsTwoAndFourOfFiveAppendsThemToTheTargetAndCompactsTheSource) {
  // Rows are zero-based, so 1 and 3 are B and D. They are appended after X Y Z in selection order,
  // and the source closes up to A C E. The three remaining accounts are the rows shown again.
  lists.selected = {1, 3};
  moveTo(1);

  EXPECT_EQ(recordsOf(1), recordsNamed({"A", "C", "E"}));
  EXPECT_EQ(recordsOf(2), recordsNamed({"X", "Y", "Z", "B", "D"}));
  EXPECT_EQ(recordsOf(3), recordsNamed({"P"}));
  EXPECT_EQ(lists.groupRow, 0);
  EXPECT_EQ(lists.shownGroup(), 1) << "the source group is shown again";
  EXPECT_EQ(lists.rowCount, 3);
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(MoveDialogTest, TheSourceGroupIsSelectedAgainWhereverItStands) {
  // Every account of group 二 moves to row 2 (file 3). The group row stays 1 rather than falling
  // back to 0.
  lists.setCurrentGroupRow(1);
  lists.selected = {0, 1, 2};
  moveTo(2);

  EXPECT_EQ(recordsOf(2), std::vector<Record>{}) << "moving every account empties the group";
  EXPECT_EQ(TempFolder::read(groupFile(2)).find("[1]"), std::string::npos) << "no account section remains";
  EXPECT_EQ(recordsOf(3), recordsNamed({"P", "X", "Y", "Z"}));
  EXPECT_EQ(recordsOf(1).size(), 5u);
  EXPECT_EQ(lists.groupRow, 1);
  EXPECT_EQ(lists.shownGroup(), 2);
  EXPECT_EQ(lists.rowCount, 0);
}

TEST_F(MoveDialogTest, MovesThatMustChangeNothingLeaveEveryFileAsItWas) {
  struct Case {
    const char* name;
    int groupRow;
    std::set<int> selected;
    int target;
  };
  const Case cases[] = {
      {"no account selected", 0, {}, 1},
      {"into the source group itself", 0, {1, 3}, 0},
      {"no group row selected", -1, {1, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = fileBytes();
    lists.groupRow = c.groupRow;
    lists.selected = c.selected;
    moveTo(c.target);
    EXPECT_EQ(fileBytes(), before);
    // No case adds or removes a data file.
    EXPECT_EQ(dataFiles(), (std::vector<std::string>{"data1.db", "data2.db", "data3.db"}));
  }
}

TEST_F(MoveDialogTest, AMoveThatCannotBeCommittedWarnsAndLeavesBothGroupsAsTheyWere) {
  for (const CommitFailure& c : commitFailures) {
    SCOPED_TRACE(c.name);
    // Each failure case starts from an empty prompt record and a fresh snapshot, because the
    // previous case's warning and refill would otherwise count again.
    prompter.clear();
    const FolderSnapshot before = snapshotOf(data);
    lists.setCurrentGroupRow(0);
    lists.selected = {1, 3};
    {
      // The failure is injected only while this scope lasts, so the reads below see the disk as it
      // really is.
      FailingOperations failing(c.error, c.operation);
      moveTo(1);
    }

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(isMessageBox(prompter.prompts()[0], failureText("帐号没有移动", c.error, prompter.prompts()[0].text), "移动到分组...",
                             PromptIcon::Warning, PromptButtons::Ok));
    EXPECT_EQ(snapshotOf(data), before);
    EXPECT_EQ(recordsOf(1), recordsNamed({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(recordsOf(2), recordsNamed({"X", "Y", "Z"}));
    // The lists show what is on disk again, with the source group chosen.
    EXPECT_EQ(lists.groupRow, 0);
    EXPECT_EQ(lists.shownGroup(), 1);
    EXPECT_EQ(lists.rowCount, 5);
  }
}

TEST_F(MoveDialogTest, EscClosesWithoutMoving) {
  // Choosing row 1 before Esc gives the dialog a real target, so only the Esc key stops the move.
  const auto before = fileBytes();
  lists.selected = {0};
  const int refills = lists.accountRefills;
  MoveDialog dialog(store, prompter, lists, lists);
  showActive(dialog);
  dialog.findChild<QComboBox*>("组合框1")->setCurrentIndex(1);
  pressKey(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(lists.accountRefills, refills) << "the account list stays as it was";
}

}  // namespace
