// The group panel in the real main window on a data folder: listing, choosing, adding, renaming in
// place and deleting groups, the selection prompts, the pop-up menu, and the shown group staying
// shown through a change of password.

#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "committed_writes.h"
#include "folder_snapshot.h"
#include "main_window_test_support.h"
#include "qt/prompt_check.h"

namespace {

using namespace ui_test;

class GroupPanelTest : public MainWindowTest {
 protected:
  // The in-place editor of the group list while a name is being edited.
  QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
};

TEST_F(GroupPanelTest, AnEmptyDataFolderListsNothingAndSelectsNoGroup) {
  openWindow();
  EXPECT_TRUE(groupRows().isEmpty());
  EXPECT_EQ(selectedGroupRow(), -1);
  EXPECT_TRUE(accountRows().isEmpty());
  EXPECT_EQ(accounts->shownGroup(), 0);
}

TEST_F(GroupPanelTest, TheFirstGroupIsChosenAtStartAndChoosingARowShowsItsAccounts) {
  addGroup("一", {"A", "B"});
  addGroup("二", {"X"});
  openWindow();
  EXPECT_EQ(groupRows(), (QStringList{"一", "二"}));
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_EQ(accountRows(), rowsOf({"A", "B"}));

  click(groupList(), groupList().visualItemRect(groupList().item(1)).center());
  EXPECT_EQ(selectedGroupRow(), 1);
  EXPECT_EQ(accounts->shownGroup(), 2);
  EXPECT_EQ(accountRows(), rowsOf({"X"}));

  groupList().setFocus();
  pressKey(*window, Qt::Key_Up);
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_EQ(accounts->shownGroup(), 1);
  EXPECT_EQ(accountRows(), rowsOf({"A", "B"}));
}

TEST_F(GroupPanelTest, NewGroupsTakeTheFirstFreeNameFromTheCountOnAndTheFirstRowIsSelectedAfterwards) {
  openWindow();
  trigger(MainCommand::AddGroup);
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"data1.db"});
  EXPECT_EQ(groupNameOf(1), "分组1");
  EXPECT_EQ(groupRows(), QStringList{"分组1"});
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_TRUE(accountRows().isEmpty());

  addGroup("二", {"X"});
  addGroup("三");
  groups->refillGroupList();
  trigger(MainCommand::AddGroup);
  EXPECT_EQ(groupRows(), (QStringList{"分组1", "二", "三", "分组4"}));
  EXPECT_EQ(selectedGroupRow(), 0);

  // After deleting the first group the count names 分组4 again, which a group bears: the next
  // number is taken instead, so that no two rows read alike.
  trigger(MainCommand::DeleteGroup);
  trigger(MainCommand::AddGroup);
  EXPECT_EQ(groupRows(), (QStringList{"二", "三", "分组4", "分组5"}));
  EXPECT_EQ(groupNameOf(4), "分组5");
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_EQ(accountRows(), rowsOf({"X"}));
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(GroupPanelTest, ARenameToTheNameOfAnotherGroupIsRefusedAndTheEditGoesOnWithTheTypedName) {
  struct Case {
    const char* name;
    // How the edit of row 1 ends: Enter, or a click on row 2.
    bool byClick;
  };
  for (const Case& c : {Case{"ended with Enter", false}, Case{"ended by choosing another row", true}}) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    for (int n = 1; n <= 3; ++n) {
      std::filesystem::remove(groupFile(n));
    }
    addGroup("一");
    addGroup("二", {"X"});
    addGroup("三");
    openWindow();
    groupList().setCurrentRow(1);
    const FolderSnapshot before = snapshotOf(data);

    trigger(MainCommand::RenameGroup);
    ASSERT_NE(editor(), nullptr);
    editor()->setText("三");
    if (c.byClick) {
      click(groupList(), groupList().visualItemRect(groupList().item(2)).center());
    } else {
      pressKey(*window, Qt::Key_Return);
    }

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(isMessageBox(prompter.prompts()[0], "已有名为“三”的分组，请换一个名称！", "重命名分组",
                             PromptIcon::Information, PromptButtons::Ok));
    EXPECT_EQ(snapshotOf(data), before) << "nothing is written";
    EXPECT_EQ(groupRows(), (QStringList{"一", "二", "三"})) << "the row keeps its old name meanwhile";
    // The edit goes on, on the same row, with what was typed.
    QApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "三");
    EXPECT_EQ(selectedGroupRow(), 1);
    EXPECT_EQ(accounts->shownGroup(), 2);
    editor()->setText("贰");
    pressKey(*window, Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(groupNameOf(2), "贰");
    EXPECT_EQ(groupRows(), (QStringList{"一", "贰", "三"}));
    EXPECT_EQ(prompter.prompts().size(), 1u);
    window.reset();
  }
}

TEST_F(GroupPanelTest, EscInTheResumedEditKeepsTheOldName) {
  addGroup("一");
  addGroup("二");
  openWindow();
  groupList().setCurrentRow(1);
  trigger(MainCommand::RenameGroup);
  ASSERT_NE(editor(), nullptr);
  editor()->setText("一");
  pressKey(*window, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_NE(editor(), nullptr);
  pressKey(*window, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(groupNameOf(2), "二");
  EXPECT_EQ(groupRows(), (QStringList{"一", "二"}));
  EXPECT_EQ(prompter.prompts().size(), 1u) << "only the one refusal";
}

TEST_F(GroupPanelTest, AFolderWhereTwoGroupsShareANameOpensAndEitherKeepsOrChangesItsName) {
  // As older copies could leave it.
  committed(store, [&] {
    store.addGroup(gbk("同名"));
    store.addGroup(gbk("同名"));
  });
  openWindow();
  EXPECT_EQ(groupRows(), (QStringList{"同名", "同名"}));
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_TRUE(prompter.prompts().empty());

  // Its own name written back is no clash; another one is taken; a new group gets a free name.
  groupList().setCurrentRow(1);
  trigger(MainCommand::RenameGroup);
  ASSERT_NE(editor(), nullptr);
  pressKey(*window, Qt::Key_Return);
  EXPECT_EQ(groupNameOf(2), "同名");
  trigger(MainCommand::RenameGroup);
  ASSERT_NE(editor(), nullptr);
  editor()->setText("另名");
  pressKey(*window, Qt::Key_Return);
  EXPECT_EQ(groupNameOf(2), "另名");
  trigger(MainCommand::AddGroup);
  EXPECT_EQ(groupRows(), (QStringList{"同名", "另名", "分组3"}));
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(GroupPanelTest, RenamingInPlaceWritesTheTypedOrOnEscTheOldName) {
  struct Case {
    const char* name;
    QString typed;
    Qt::Key key;
    QString written;
  };
  const Case cases[] = {
      {"accepted", "Work", Qt::Key_Return, "Work"},
      // A blank name is refused: nothing is written, and the row shows the name the file holds.
      {"empty refused", "", Qt::Key_Return, "别处"},
      {"blanks refused", " \t　", Qt::Key_Return, "别处"},
      {"cancelled", "丢弃", Qt::Key_Escape, "二"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(groupFile(1));
    std::filesystem::remove(groupFile(2));
    addGroup("一");
    addGroup("二");
    openWindow();
    groupList().setCurrentRow(1);
    // Someone else changes the file meanwhile: a cancelled edit still writes the row's name back.
    AccountStore other{data, vault};
    ASSERT_TRUE(store::renameGroup(other, 2, gbk("别处")));

    trigger(MainCommand::RenameGroup);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "二");
    editor()->setText(c.typed);
    pressKey(*window, c.key);

    EXPECT_EQ(editor(), nullptr) << "editing has ended";
    EXPECT_TRUE(window->isVisible()) << "Esc ends the edit, not the window";
    EXPECT_EQ(groupNameOf(2), c.written);
    EXPECT_EQ(groupNameOf(1), "一");
    EXPECT_EQ(groupRows(), (QStringList{"一", c.written}));
    EXPECT_TRUE(prompter.prompts().empty());
    window.reset();
  }
}

TEST_F(GroupPanelTest, AnEditEndedByChoosingAnotherRowRenamesTheEditedGroup) {
  addGroup("一");
  addGroup("二");
  addGroup("三");
  openWindow();
  groupList().setCurrentRow(1);
  trigger(MainCommand::RenameGroup);
  ASSERT_NE(editor(), nullptr);
  editor()->setText("新名");
  click(groupList(), groupList().visualItemRect(groupList().item(2)).center());

  EXPECT_EQ(groupNameOf(2), "新名");
  EXPECT_EQ(groupNameOf(3), "三");
  EXPECT_EQ(selectedGroupRow(), 2);
  EXPECT_EQ(accounts->shownGroup(), 3);
}

TEST_F(GroupPanelTest, ClosingTheWindowDuringAnEditKeepsTheTypedName) {
  addGroup("一");
  addGroup("二");
  openWindow();
  groupList().setCurrentRow(1);
  trigger(MainCommand::RenameGroup);
  ASSERT_NE(editor(), nullptr);
  editor()->setText("关窗前");
  window->close();
  window.reset();
  EXPECT_EQ(groupNameOf(2), "关窗前");
  EXPECT_EQ(groupNameOf(1), "一");
}

TEST_F(GroupPanelTest, AGroupWithAccountsIsDeletedOnlyWhenTheUserSaysSo) {
  addGroup("一", {"A"});
  addGroup("二", {"B", "B2"});
  addGroup("三", {"C"});
  openWindow();
  groupList().setCurrentRow(1);
  const FolderSnapshot before = snapshotOf(data);
  // From the menu bar, the pop-up menu and the Delete key alike; No keeps everything.
  const std::function<void()> ways[] = {
      [&] { trigger(MainCommand::DeleteGroup); },
      [&] {
        EXPECT_TRUE(chooseInPopUp(groupList(), groupList().visualItemRect(groupList().item(1)).center(),
                                  MainCommand::DeleteGroup));
      },
      [&] {
        // The window is active again after the pop-up menu before.
        showActive(*window);
        groupList().setFocus();
        pressKey(groupList(), Qt::Key_Delete);
      }};
  for (const auto& deleteGroup : ways) {
    prompter.clear();
    prompter.answerMessages({PromptAnswer::No});
    deleteGroup();
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].text, "确实要删除分组“二”及其中的2个帐号吗？\r\n\r\n注意：此操作无法恢复！");
    EXPECT_EQ(prompter.prompts()[0].caption, "删除分组");
    EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompter.prompts()[0].buttons, PromptButtons::YesNoDefaultNo);
    EXPECT_EQ(snapshotOf(data), before);
    EXPECT_EQ(groupRows(), (QStringList{"一", "二", "三"}));
    EXPECT_EQ(selectedGroupRow(), 1);
    EXPECT_EQ(accountRows(), rowsOf({"B", "B2"}));
  }
  EXPECT_EQ(prompter.unexpected(), 0);
}

TEST_F(GroupPanelTest, DeletingTheSelectedGroupRenumbersTheFiles) {
  addGroup("一", {"A"});
  addGroup("二", {"B"});
  addGroup("三", {"C"});
  openWindow();
  groupList().setCurrentRow(1);
  EXPECT_EQ(accountRows(), rowsOf({"B"}));

  prompter.answerMessages({PromptAnswer::Yes});
  trigger(MainCommand::DeleteGroup);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text, "确实要删除分组“二”及其中的1个帐号吗？\r\n\r\n注意：此操作无法恢复！");
  EXPECT_EQ(dataFiles(), (std::vector<std::string>{"data1.db", "data2.db"}));
  EXPECT_EQ(groupNameOf(2), "三");
  EXPECT_EQ(recordsOf(2), std::vector<Record>{recordOf("C")});
  EXPECT_EQ(groupRows(), (QStringList{"一", "三"}));
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_EQ(accounts->shownGroup(), 1);
  EXPECT_EQ(accountRows(), rowsOf({"A"}));
}

TEST_F(GroupPanelTest, AnEmptyGroupIsDeletedUnasked) {
  addGroup("一", {"A"});
  addGroup("空");
  openWindow();
  groupList().setCurrentRow(1);
  trigger(MainCommand::DeleteGroup);
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"data1.db"});
  EXPECT_EQ(groupRows(), QStringList{"一"});
}

TEST_F(GroupPanelTest, DeletingTheLastGroupEmptiesBothLists) {
  addGroup("唯一", {"A", "B"});
  openWindow();
  prompter.answerMessages({PromptAnswer::Yes});
  trigger(MainCommand::DeleteGroup);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  prompter.clear();
  EXPECT_TRUE(dataFiles().empty());
  EXPECT_TRUE(groupRows().isEmpty());
  EXPECT_TRUE(accountRows().isEmpty());
  EXPECT_EQ(accounts->shownGroup(), 0) << "the account list shows no group any more";

  // Nothing can be added to the deleted group afterwards: 添加 offers a new group instead (the dialog
  // itself refuses to save without one, test_account_dialog.cpp), and 否 leaves the folder empty.
  prompter.answerMessages({PromptAnswer::No});
  EXPECT_FALSE(whileModal([&] { trigger(MainCommand::AddAccount); }, [](QWidget& dialog) { dialog.close(); }));
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Question);
  EXPECT_TRUE(dataFiles().empty());
}

TEST_F(GroupPanelTest, MenuBarRenameAndDeleteWithoutASelectedRowOnlyPrompt) {
  struct Case {
    MainCommand command;
    QString text, caption;
  };
  const Case cases[] = {
      {MainCommand::RenameGroup, "请选中要进行重命名操作的分组！", "重命名分组"},
      {MainCommand::DeleteGroup, "请选中要进行删除的分组！", "删除分组"},
  };
  // While the list has rows one is always selected, so only an empty list leaves nothing selected.
  openWindow();
  {
    groupList().clearSelection();
    for (const Case& c : cases) {
      prompter.clear();
      const auto files = dataFiles();
      trigger(c.command);
      ASSERT_EQ(prompter.prompts().size(), 1u);
      EXPECT_TRUE(isMessageBox(prompter.prompts()[0], c.text, c.caption, PromptIcon::Information, PromptButtons::Ok));
      EXPECT_EQ(dataFiles(), files);
      EXPECT_EQ(editor(), nullptr);
    }
  }
}

TEST_F(GroupPanelTest, AfterChangingThePasswordTheShownGroupIsStillShown) {
  addGroup("一", {"A"});
  addGroup("二", {"B"});
  addGroup("三", {"C"});
  openWindow();
  groupList().setCurrentRow(1);
  prompter.answerMessages({PromptAnswer::Yes});  // the master password is removed: asked first
  // The conversion walks every group and ends on the last one.
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::ChangePassword); },
                         [](QWidget& wizard) {
                           auto* next = wizard.findChild<QPushButton*>("按钮_next");
                           next->click();
                           next->click();
                         }));
  EXPECT_EQ(selectedGroupRow(), 1);
  EXPECT_EQ(accounts->shownGroup(), 2);
  EXPECT_EQ(accountRows(), rowsOf({"B"}));
}

TEST_F(GroupPanelTest, TheGroupShownStaysSelectedWhateverTakesTheSelectionAway) {
  addGroup("一", {"A"});
  addGroup("二", {"B"});
  openWindow();
  groupList().setCurrentRow(1);
  click(groupList(), QPoint(5, 200));  // empty space far below the rows
  EXPECT_EQ(selectedGroupRow(), 1);
  groupList().clearSelection();
  EXPECT_EQ(selectedGroupRow(), 1);
  EXPECT_EQ(accounts->shownGroup(), 2);
  EXPECT_EQ(accountRows(), rowsOf({"B"}));
}

TEST_F(GroupPanelTest, ThePopUpMenuGreysRenameAndDeleteWithoutAnyRowAndOpensOnEmptySpace) {
  struct Case {
    bool anyGroup;
    QPoint where;  // in the viewport; far below the rows is empty space
  };
  const Case cases[] = {{true, QPoint(5, 5)}, {true, QPoint(5, 200)}, {false, QPoint(5, 200)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anyGroup);
    window.reset();
    std::filesystem::remove(groupFile(1));
    if (c.anyGroup) {
      addGroup("一");
    }
    openWindow();
    const bool selected = c.anyGroup;
    const bool shown = whilePopUp([&] { click(groupList(), c.where, Qt::RightButton); },
                                  [&](QMenu& menu) {
                                    EXPECT_EQ(&menu, window->groupMenu());
                                    EXPECT_TRUE(window->command(MainCommand::AddGroup)->isEnabled());
                                    EXPECT_EQ(window->command(MainCommand::RenameGroup)->isEnabled(), selected);
                                    EXPECT_EQ(window->command(MainCommand::DeleteGroup)->isEnabled(), selected);
                                  });
    EXPECT_TRUE(shown);
    // Closed, the menu gives the commands back to the menu bar as they were.
    EXPECT_TRUE(window->command(MainCommand::RenameGroup)->isEnabled());
    EXPECT_EQ(window->command(MainCommand::RenameGroup)->text(), "重命名");
  }
}

}  // namespace
