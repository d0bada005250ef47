// The account panel in the real main window on a data folder: the list, deleting after the question,
// the selection prompt, which row view (also by Enter and a double-click) and edit work on, and saving
// through the account dialog.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "main_window_test_support.h"
#include "qt/prompt_check.h"
#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/move_dialog.h"
#include "ui/main/main_toolbar.h"

namespace {

using namespace ui_test;

class AccountPanelTest : public MainWindowTest {
 protected:
  // ASSERT_GT inside a void helper returns only from the helper, so the calling test goes on after
  // a failed check.
  void expectSelectionPrompt(std::size_t index = 0) {
    ASSERT_GT(prompter.prompts().size(), index);
    EXPECT_TRUE(
        isMessageBox(prompter.prompts()[index], "请选择一个帐号！", "警告", PromptIcon::Warning, PromptButtons::Ok));
  }
};

// Group 一 holds three accounts and group 空 holds none. A freshly opened window selects no account
// row, and column 1 is headed 名称.
TEST_F(AccountPanelTest, TheListShowsNumberNameAndDecipheredIdOfEachAccountUnselected) {
  addGroup("一", {"甲", "乙", "丙"});
  addGroup("空");
  openWindow();
  EXPECT_EQ(accountRows(), rowsOf({"甲", "乙", "丙"}));
  EXPECT_TRUE(accountList().selectionModel()->selectedIndexes().isEmpty());
  EXPECT_EQ(accountList().horizontalHeaderItem(1)->text(), "名称");

  groupList().setCurrentRow(1);
  EXPECT_TRUE(accountRows().isEmpty());
}

// After every refill the focus mark and the selection agree: none, so the first Down chooses account 1.
TEST_F(AccountPanelTest, TheFirstDownArrowAfterARefillSelectsTheFirstAccount) {
  // Visiting groups 0, 1 and then 0 again covers refills caused by switching away and by coming
  // back.
  openWithTwoGroups();
  for (const int group : {0, 1, 0}) {
    groupList().setCurrentRow(group);
    EXPECT_FALSE(accountList().currentIndex().isValid());
    accountList().setFocus();
    pressKey(accountList(), Qt::Key_Down);
    EXPECT_EQ(accounts->selectedAccountRows(), std::vector<int>{0});
  }
}

// The first pass answers No and changes nothing. The second answers Yes and deletes rows 0 and 4
// (A and E), leaving B, C and D. Both passes ask about 2 accounts.
TEST_F(AccountPanelTest, TheDeleteKeyDeletesTheSelectedAccountsAfterTheQuestion) {
  openWithTwoGroups();
  for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
    prompter.clear();
    prompter.answerMessages({answer});
    selectAccountRows({0, 4});
    accountList().setFocus();
    pressKey(accountList(), Qt::Key_Delete);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].text, "确实要删除选定的2个帐号吗？\r\n\r\n注意：此操作无法恢复！");
    EXPECT_EQ(prompter.prompts()[0].buttons, PromptButtons::YesNoDefaultNo);
  }
  EXPECT_EQ(accountRows(), rowsOf({"B", "C", "D"}));
  EXPECT_EQ(recordsOf(1), (std::vector<Record>{recordOf("B"), recordOf("C"), recordOf("D")}));
}

// Rows are zero-based, so rows 1 and 3 are B and D. A, C and E remain and are renumbered 1 to 3,
// while group 2 keeps its three records.
TEST_F(AccountPanelTest, DeletingRowsOneAndThreeOfFiveAsksThenKeepsOneThreeFiveRenumbered) {
  openWithTwoGroups();
  for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
    prompter.clear();
    prompter.answerMessages({answer});
    selectAccountRows({1, 3});
    trigger(MainCommand::DeleteAccounts);

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(isMessageBox(prompter.prompts()[0], "确实要删除选定的2个帐号吗？\r\n\r\n注意：此操作无法恢复！",
                             "删除帐号", PromptIcon::Question, PromptButtons::YesNoDefaultNo));
  }
  EXPECT_EQ(accountRows(), rowsOf({"A", "C", "E"}));
  EXPECT_EQ(recordsOf(1), (std::vector<Record>{recordOf("A"), recordOf("C"), recordOf("E")}));
  EXPECT_EQ(recordsOf(2).size(), 3u);
}

TEST_F(AccountPanelTest, AnsweringNoChangesNothing) {
  openWithTwoGroups();
  // The group file's bytes are compared, not only the parsed records.
  const std::string before = TempFolder::read(groupFile(1));
  prompter.answerMessages({PromptAnswer::No});
  selectAccountRows({0, 4});
  clickToolbar(ToolbarButton::Delete);
  EXPECT_EQ(TempFolder::read(groupFile(1)), before);
  EXPECT_EQ(accountRows(), rowsOf({"A", "B", "C", "D", "E"}));
}

TEST_F(AccountPanelTest, ThePopUpMenusDeleteDeletesTheSelectedAccountsAfterTheQuestion) {
  openWithTwoGroups();
  selectAccountRows({1, 3});
  prompter.answerMessages({PromptAnswer::Yes});
  // The pop-up menu holds the same QAction as the menu bar command, so this pointer can be looked
  // for in the menu.
  QAction* remove = window->command(MainCommand::DeleteAccounts);
  // The right click lands on row 1, column 1. The item is chosen by making it the active action
  // and pressing Return.
  EXPECT_TRUE(whilePopUp(
      [&] { click(accountList(), accountList().visualItemRect(accountList().item(1, 1)).center(), Qt::RightButton); },
      [&](QMenu& menu) {
        ASSERT_TRUE(menu.actions().contains(remove)) << "the menu offers 删除";
        EXPECT_EQ(remove->text(), "删除帐号(&D)");
        menu.setActiveAction(remove);
        pressKey(menu, Qt::Key_Return);
      }));
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(isMessageBox(prompter.prompts()[0], "确实要删除选定的2个帐号吗？\r\n\r\n注意：此操作无法恢复！",
                           "删除帐号", PromptIcon::Question, PromptButtons::YesNoDefaultNo));
  EXPECT_EQ(accountRows(), rowsOf({"A", "C", "E"}));
  EXPECT_EQ(recordsOf(1).size(), 3u);
}

TEST_F(AccountPanelTest, DeletingEveryAccountEmptiesTheGroup) {
  openWithTwoGroups();
  prompter.answerMessages({PromptAnswer::Yes});
  // selectAll selects all five rows, so the question names 5 accounts.
  accountList().selectAll();
  clickToolbar(ToolbarButton::Delete);
  EXPECT_EQ(prompter.prompts()[0].text, "确实要删除选定的5个帐号吗？\r\n\r\n注意：此操作无法恢复！");
  EXPECT_TRUE(accountRows().isEmpty());
  EXPECT_TRUE(recordsOf(1).empty());
  // After the last account is deleted, the text "[1]" no longer appears anywhere in the group
  // file.
  EXPECT_EQ(TempFolder::read(groupFile(1)).find("[1]"), std::string::npos);
}

// Delete differs from view and edit here: with no selection, neither the menu command nor the
// toolbar button shows any prompt.
TEST_F(AccountPanelTest, DeleteWithoutASelectionDoesNothingAtAll) {
  openWithTwoGroups();
  const std::string before = TempFolder::read(groupFile(1));
  trigger(MainCommand::DeleteAccounts);
  clickToolbar(ToolbarButton::Delete);
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_EQ(TempFolder::read(groupFile(1)), before);
}

TEST_F(AccountPanelTest, ViewEditAndMenuBarMoveWithoutASelectionPromptAndOpenNothing) {
  openWithTwoGroups();
  // The five commands are view and edit from the menu bar and the toolbar, plus move from the menu
  // bar; toolbar move behaves differently and is tested next.
  const std::function<void()> commands[] = {
      [&] { trigger(MainCommand::ViewAccount); },  [&] { trigger(MainCommand::EditAccount); },
      [&] { trigger(MainCommand::MoveAccounts); }, [&] { clickToolbar(ToolbarButton::View); },
      [&] { clickToolbar(ToolbarButton::Edit); },
  };
  for (const auto& command : commands) {
    prompter.clear();
    // whileModal returns whether a modal window opened. The closing lambda only ends the test
    // cleanly if one does open.
    EXPECT_FALSE(whileModal(command, [](QWidget& modal) { modal.close(); }));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    expectSelectionPrompt();
  }
}

TEST_F(AccountPanelTest, ToolbarMoveWithoutASelectionOpensTheDialogAndTheSeparatorsDoNothing) {
  openWithTwoGroups();
  // Unlike the menu bar command, toolbar Move opens the move dialog without a selection and
  // without a prompt.
  EXPECT_TRUE(whileModal([&] { clickToolbar(ToolbarButton::Move); },
                         [](QWidget& modal) {
                           EXPECT_NE(qobject_cast<MoveDialog*>(&modal), nullptr);
                           modal.close();
                         }));
  // The toolbar's actions that are no button: its two separators.
  for (QAction* action : window->toolBar()->actions()) {
    if (action->isSeparator()) {
      EXPECT_FALSE(whileModal([&] { action->trigger(); }, [](QWidget& modal) { modal.close(); }));
    }
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(AccountPanelTest, ViewAndEditOpenOnTheLowestSelectedRowAndEditSavesThere) {
  openWithTwoGroups();
  struct Case {
    std::function<void()> command;
    AccountDialogMode mode;
  };
  // The pop-up menu's items are these same commands (test_main_window.cpp).
  const Case cases[] = {
      {[&] { trigger(MainCommand::ViewAccount); }, AccountDialogMode::View},
      {[&] { clickToolbar(ToolbarButton::View); }, AccountDialogMode::View},
      {[&] {
         accountList().setFocus();
         pressKey(accountList(), Qt::Key_Return);
       },
       AccountDialogMode::View},
      {[&] { doubleClick(accountList(), accountList().visualItemRect(accountList().item(1, 1)).center()); },
       AccountDialogMode::View},
      {[&] { trigger(MainCommand::EditAccount); }, AccountDialogMode::Edit},
      {[&] { clickToolbar(ToolbarButton::Edit); }, AccountDialogMode::Edit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    // The window becomes active again in its own time after the dialog before, and only then do
    // its keys reach it.
    showActive(*window);
    // The selection is given out of order; the dialogs must open on the lowest row, 1, which is
    // account B with id id-B.
    selectAccountRows({3, 1, 4});
    EXPECT_TRUE(whileModal(c.command, [&](QWidget& modal) {
      auto* dialog = qobject_cast<AccountDialog*>(&modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->mode(), c.mode);
      // Each dialog must be parented to the main window.
      EXPECT_EQ(dialog->parentWidget(), window.get());
      EXPECT_EQ(dialog->findChild<QLineEdit*>("编辑框_名称")->text(), "B");
      EXPECT_EQ(dialog->findChild<QLineEdit*>("编辑框_帐号")->text(), "id-B");
      modal.close();
    }));
    // accountDialogMode must report the mode of the dialog opened last.
    EXPECT_EQ(accounts->accountDialogMode(), c.mode);
  }

  // Of rows 3 and 1, Edit works on row 1. Renaming B to B2 leaves record 3 (D) as it was, and the
  // row text begins with the one-based number 2.
  selectAccountRows({3, 1});
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::EditAccount); },
                         [&](QWidget& modal) {
                           modal.findChild<QLineEdit*>("编辑框_名称")->setText("B2");
                           modal.findChild<QPushButton*>("按钮_确定")->click();
                         }));
  EXPECT_EQ(recordsOf(1)[1].name, "B2");
  EXPECT_EQ(recordsOf(1)[3], recordOf("D"));
  EXPECT_EQ(accountRows()[1], "2 B2 id-B");
}

TEST_F(AccountPanelTest, AddingSavesConfirmsAndThenShowsTheRefilledListWithoutSelection) {
  openWithTwoGroups();
  // The second group (X, Y, Z) is shown with a row selected. The selection must be gone after the
  // add.
  groupList().setCurrentRow(1);
  selectAccountRows({0});
  QStringList listWhenConfirmed;
  // The hook copies the list while the saved box is up. Only three rows there shows that the
  // refill comes after the box.
  prompter.onPrompt = [&](const RecordedPrompt&) { listWhenConfirmed = accountRows(); };
  EXPECT_TRUE(whileModal([&] { clickToolbar(ToolbarButton::Add); },
                         [&](QWidget& modal) {
                           EXPECT_EQ(modal.windowTitle(), "添加帐号");
                           modal.findChild<QLineEdit*>("编辑框_名称")->setText("W");
                           modal.findChild<QLineEdit*>("编辑框_帐号")->setText("id-W");
                           modal.findChild<QLineEdit*>("编辑框_密码")->setText("pw-W");
                           modal.findChild<QPushButton*>("按钮_确定")->click();
                         }));
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text, "数据已保存！");
  EXPECT_EQ(prompter.prompts()[0].caption, "添加帐号");
  EXPECT_EQ(listWhenConfirmed, rowsOf({"X", "Y", "Z"})) << "the list is refilled after the box is dismissed";
  // The new account becomes row 4 of group 2, and group 1 still holds five.
  EXPECT_EQ(accountRows(), (rowsOf({"X", "Y", "Z"}) << "4 W id-W"));
  EXPECT_TRUE(accountList().selectionModel()->selectedIndexes().isEmpty());
  EXPECT_EQ(recordsOf(2).size(), 4u);
  EXPECT_EQ(recordsOf(1).size(), 5u);
  EXPECT_EQ(accounts->hotkeyId(), 0) << "no X11 display on the offscreen platform";
}

TEST_F(AccountPanelTest, AddingWhileThereIsNoGroupAsksAtOnceAndOnYesAddsOneAndOpensTheDialog) {
  // Each place of 添加, run with `inside` acting on the modal window it opens: whether one opened.
  using Inside = std::function<void(QWidget&)>;
  struct Case {
    const char* name;
    std::function<bool(const Inside&)> add;
  };
  const Case cases[] = {
      {"menu bar", [&](const Inside& inside) { return whileModal([&] { trigger(MainCommand::AddAccount); }, inside); }},
      {"toolbar", [&](const Inside& inside) { return whileModal([&] { clickToolbar(ToolbarButton::Add); }, inside); }},
      {"pop-up menu",
       [&](const Inside& inside) {
         // The item runs once the menu has closed, inside the menu's own event handling.
         bool opened = false;
         EXPECT_TRUE(whilePopUp([&] { click(accountList(), QPoint(5, 250), Qt::RightButton); },
                                [&](QMenu& menu) {
                                  menu.setActiveAction(window->command(MainCommand::AddAccount));
                                  // whileModal runs inside the pop-up handler because the chosen
                                  // item opens its dialog while the menu's event handling is still
                                  // going on.
                                  opened = whileModal([&] { pressKey(menu, Qt::Key_Return); }, inside);
                                }));
         return opened;
       }},
  };
  const auto expectQuestion = [&] {
    ASSERT_FALSE(prompter.prompts().empty());
    EXPECT_TRUE(isMessageBox(prompter.prompts()[0], "还没有分组，帐号要保存在分组中。\r\n\r\n现在增加一个分组吗？",
                             "添加帐号", PromptIcon::Question, PromptButtons::YesNo));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing group file 1 before each case leaves no group at all. In the later cases it also
    // undoes the group that the previous case's Yes created.
    std::filesystem::remove(groupFile(1));
    prompter.clear();
    // Each case gets a new window, which is reset at the end of the loop.
    openWindow();
    EXPECT_TRUE(window->toolBar()->button(ToolbarButton::Add)->isEnabled()) << "the toolbar's buttons stay enabled";

    // 否: nothing opens and nothing is written.
    prompter.answerMessages({PromptAnswer::No});
    // Answering No opens no dialog, writes no group file and adds no group row.
    EXPECT_FALSE(c.add([](QWidget& modal) { modal.close(); })) << "no dialog before the answer";
    ASSERT_EQ(prompter.prompts().size(), 1u);
    expectQuestion();
    EXPECT_FALSE(exists(groupFile(1)));
    EXPECT_TRUE(groupRows().isEmpty());

    // 是: the first group, under the default name, then the dialog, which saves into it.
    prompter.clear();
    prompter.answerMessages({PromptAnswer::Yes});
    EXPECT_TRUE(c.add([&](QWidget& modal) {
      EXPECT_EQ(modal.windowTitle(), "添加帐号");
      // The question comes before the dialog, so the group named 分组1 already exists while the
      // dialog is open.
      EXPECT_EQ(groupRows(), QStringList{"分组1"}) << "the group is there while the dialog is open";
      modal.findChild<QLineEdit*>("编辑框_名称")->setText("W");
      modal.findChild<QLineEdit*>("编辑框_帐号")->setText("id-W");
      modal.findChild<QLineEdit*>("编辑框_密码")->setText("pw-W");
      modal.findChild<QPushButton*>("按钮_确定")->click();
    }));
    // Two prompts are expected, the question and then the saved box. The new account lands in
    // group 1, which is selected.
    ASSERT_EQ(prompter.prompts().size(), 2u);
    expectQuestion();
    EXPECT_EQ(prompter.prompts()[1].text, "数据已保存！");
    EXPECT_EQ(groupNameOf(1), "分组1");
    EXPECT_EQ(selectedGroupRow(), 0);
    EXPECT_EQ(accountRows(), QStringList{"1 W id-W"});
    ASSERT_EQ(recordsOf(1).size(), 1u);
    EXPECT_EQ(recordsOf(1)[0].password, "pw-W");

    // With a group there, 添加 asks nothing.
    prompter.clear();
    // With a group present, the same place opens the dialog straight away and asks nothing.
    EXPECT_TRUE(c.add([](QWidget& modal) { modal.close(); }));
    EXPECT_TRUE(prompter.prompts().empty());
    window.reset();
  }
}

TEST_F(AccountPanelTest, MovingAccountsTwoAndFourIntoAGroupOfThree) {
  openWithTwoGroups();
  // Rows 1 and 3 (B and D) are moved. They are appended after X, Y and Z in the second group, and
  // the first group, now A, C and E, stays shown.
  selectAccountRows({1, 3});
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::MoveAccounts); },
                         [&](QWidget& modal) {
                           auto* combo = modal.findChild<QComboBox*>("组合框1");
                           EXPECT_EQ(combo->currentIndex(), 0);
                           EXPECT_EQ(combo->currentText(), "二") << "the source group is not offered";
                           // The item whose data is 1 is chosen through findData, not by its
                           // position.
                           combo->setCurrentIndex(combo->findData(1));
                           modal.findChild<QPushButton*>("按钮_确定")->click();
                         }));
  EXPECT_EQ(recordsOf(1), (std::vector<Record>{recordOf("A"), recordOf("C"), recordOf("E")}));
  EXPECT_EQ(recordsOf(2),
            (std::vector<Record>{recordOf("X"), recordOf("Y"), recordOf("Z"), recordOf("B"), recordOf("D")}));
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_EQ(accounts->shownGroup(), 1);
  EXPECT_EQ(accountRows(), rowsOf({"A", "C", "E"}));

  // From the second group back into the first: the second group stays the one shown.
  groupList().setCurrentRow(1);
  selectAccountRows({4});
  // OK is clicked with the combo's default choice, so D goes from the second group to the end of
  // the first. The second group stays selected and shows X, Y, Z and B.
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::OpenMoveDialog); },
                         [&](QWidget& modal) { modal.findChild<QPushButton*>("按钮_确定")->click(); }));
  EXPECT_EQ(selectedGroupRow(), 1);
  EXPECT_EQ(accountRows(), rowsOf({"X", "Y", "Z", "B"}));
  EXPECT_EQ(recordsOf(1).back(), recordOf("D"));
}

TEST_F(AccountPanelTest, TheSourceGroupCannotBeChosenAndNoChoiceChangesNothing) {
  openWithTwoGroups();
  const std::string before = TempFolder::read(groupFile(1));
  selectAccountRows({1, 3});
  EXPECT_TRUE(whileModal([&] { clickToolbar(ToolbarButton::Move); },
                         [&](QWidget& modal) {
                           auto* combo = modal.findChild<QComboBox*>("组合框1");
                           // With two groups the combo holds one item. findData(0) returning -1
                           // shows that the source group is missing from it.
                           EXPECT_EQ(combo->count(), 1);
                           EXPECT_EQ(combo->findData(0), -1) << "the source group is not offered";
                           // Clearing the choice to -1 before OK must leave the group file's bytes
                           // unchanged.
                           combo->setCurrentIndex(-1);
                           modal.findChild<QPushButton*>("按钮_确定")->click();
                         }));
  EXPECT_EQ(TempFolder::read(groupFile(1)), before);
  EXPECT_EQ(recordsOf(1).size(), 5u);
}

TEST_F(AccountPanelTest, ThePopUpMenuGreysViewEditDeleteMoveAndCopyWithoutASelection) {
  openWithTwoGroups();
  for (bool selected : {true, false}) {
    SCOPED_TRACE(selected);
    // The first pass right-clicks row 2, which selects it. The second clicks an empty spot with
    // the selection cleared.
    const QPoint where = selected ? accountList().visualItemRect(accountList().item(2, 1)).center() : QPoint(5, 250);
    const bool shown = whilePopUp([&] { click(accountList(), where, Qt::RightButton); },
                                  [&](QMenu& menu) {
                                    EXPECT_EQ(&menu, window->accountMenu());
                                    EXPECT_EQ(window->command(MainCommand::ViewAccount)->isEnabled(), selected);
                                    // Add stays enabled whether or not a row is selected.
                                    EXPECT_TRUE(window->command(MainCommand::AddAccount)->isEnabled());
                                    EXPECT_EQ(window->command(MainCommand::EditAccount)->isEnabled(), selected);
                                    EXPECT_EQ(window->command(MainCommand::DeleteAccounts)->isEnabled(), selected);
                                    EXPECT_EQ(window->command(MainCommand::OpenMoveDialog)->isEnabled(), selected);
                                    EXPECT_EQ(window->command(MainCommand::CopyId)->isEnabled(), selected);
                                    EXPECT_EQ(window->command(MainCommand::CopyPassword)->isEnabled(), selected);
                                  });
    EXPECT_TRUE(shown);
    // Closed, the menu gives the commands back to the menu bar and the toolbar as they were.
    EXPECT_TRUE(window->command(MainCommand::ViewAccount)->isEnabled());
    EXPECT_EQ(window->command(MainCommand::ViewAccount)->text(), "查看(&R)");
    if (selected) {
      EXPECT_EQ(accounts->selectedAccountRows(), std::vector<int>{2});
    }
    // Clearing the selection gives the second pass no selected account.
    accountList().clearSelection();
  }
}

}  // namespace
