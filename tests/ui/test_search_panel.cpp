// The search of the main window: Ctrl+F and 帐号 › 查找 open the field, typing lists the matches of
// every group, Enter or a double-click selects the match in the lists (so that Ctrl+C copies its
// password at once), Esc empties and closes the field but not the window, the matches shown follow
// a change made while they are on screen, and a group file that cannot be read is named instead.
#include <cerrno>
#include <filesystem>
#include <string>

#include <QClipboard>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>

#include "main_window_test_support.h"
#include "profile/file_transaction.h"
#include "store/account_commands.h"
#include "ui/dialogs/command_failure.h"
#include "ui/main/search_panel.h"

namespace {

using namespace ui_test;

class SearchPanelTest : public MainWindowTest {
 protected:
  // Group 1 "工作" with Mail and wiki, group 2 "家" with bank and 邮箱.
  void openWithWorkAndHome() {
    addGroup("工作", {"Mail", "wiki"});
    addGroup("家", {"bank", "邮箱"});
    openWindow();
  }

  QLineEdit& field() const { return *window->findChild<QLineEdit*>("编辑框_查找"); }
  QListWidget& matchList() const { return *window->findChild<QListWidget*>("列表框_查找结果"); }
  QStringList matchRows() const {
    QStringList rows;
    for (int r = 0; r < matchList().count(); ++r) {
      rows.push_back(matchList().item(r)->text());
    }
    return rows;
  }
  // Replaces the field's text by typing `text`.
  void search(const QString& text) {
    field().selectAll();
    pressKey(*window, Qt::Key_Delete);
    widget_driver::typeText(*window, text);
  }
  // Lets the event loop go idle once, as it does between two things a user does.
  static void letIdle() {
    QEventLoop idle;
    QTimer::singleShot(20, &idle, &QEventLoop::quit);
    idle.exec();
  }
};

TEST_F(SearchPanelTest, CtrlFOpensTheFieldAndTypingListsTheMatchesOfEveryGroup) {
  openWithWorkAndHome();
  EXPECT_FALSE(field().isVisible());
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(field().isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &field());
  EXPECT_FALSE(matchList().isVisible());

  const struct {
    QString typed;
    QStringList rows;
  } cases[] = {
      {"MAIL", {"工作 / Mail / id-Mail"}},
      {"邮", {"家 / 邮箱 / id-邮箱"}},
      {"id-b", {"家 / bank / id-bank"}},
      {"example.COM", {"工作 / Mail / id-Mail", "工作 / wiki / id-wiki", "家 / bank / id-bank", "家 / 邮箱 / id-邮箱"}},
      {"info of w", {"工作 / wiki / id-wiki"}},
      {"pw-bank", {"没有找到匹配的帐号"}},
  };
  for (const auto& c : cases) {
    search(c.typed);
    EXPECT_TRUE(matchList().isVisible()) << c.typed.toStdString();
    EXPECT_EQ(matchRows(), c.rows) << c.typed.toStdString();
  }
  // The lists of the window are as they were: group 1, nothing selected.
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_TRUE(accounts->selectedAccountRows().empty());
}

TEST_F(SearchPanelTest, EnterSelectsTheMatchSoThatCtrlCCopiesItsPassword) {
  openWithWorkAndHome();
  trigger(MainCommand::FindAccount);
  ASSERT_EQ(QApplication::focusWidget(), &field());
  search("ex");
  pressKey(*window, Qt::Key_Down);
  pressKey(*window, Qt::Key_Down);
  pressKey(*window, Qt::Key_Down);
  pressKey(*window, Qt::Key_Return);

  EXPECT_FALSE(field().isVisible());
  EXPECT_EQ(selectedGroupRow(), 1);
  EXPECT_EQ(accounts->selectedAccountRows(), std::vector<int>{1});
  EXPECT_EQ(accountList().currentRow(), 1);
  EXPECT_EQ(QApplication::focusWidget(), &accountList());
  pressKey(*window, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "pw-邮箱");

  // The next search starts from the text of the last one, selected.
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(field().text(), "ex");
  EXPECT_EQ(field().selectedText(), "ex");
  EXPECT_EQ(matchRows().size(), 4);
}

TEST_F(SearchPanelTest, ADoubleClickOnAMatchSelectsIt) {
  openWithWorkAndHome();
  groupList().setCurrentRow(1);
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  search("i");
  ASSERT_EQ(matchRows().at(1), "工作 / wiki / id-wiki");
  doubleClick(matchList(), matchList().visualItemRect(matchList().item(1)).center());

  EXPECT_FALSE(field().isVisible());
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_EQ(accountRows(), rowsOf({"Mail", "wiki"}));
  EXPECT_EQ(accounts->selectedAccountRows(), std::vector<int>{1});
  EXPECT_EQ(QApplication::focusWidget(), &accountList());
}

TEST_F(SearchPanelTest, EscEmptiesAndClosesTheSearchButNotTheWindow) {
  openWithWorkAndHome();
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  search("bank");
  ASSERT_TRUE(matchList().isVisible());
  pressKey(*window, Qt::Key_Escape);

  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(field().isVisible());
  EXPECT_FALSE(matchList().isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &accountList());
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(field().text().isEmpty());
  // Away from the field, Esc closes the window as ever.
  accountList().setFocus();
  EXPECT_FALSE(field().isVisible());
  pressKey(*window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(SearchPanelTest, TheMatchesShownFollowChangesMadeWhileTheyAreOnScreen) {
  addGroup("一");
  addGroup("二");
  addGroup("三", {"mail"});
  openWindow();
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  search("mail");
  ASSERT_EQ(matchRows(), QStringList{"三 / mail / id-mail"});

  // The menu bar's 删除 deletes the selected group, empty, without asking; the field keeps the focus.
  trigger(MainCommand::DeleteGroup);
  ASSERT_EQ(groupRows(), (QStringList{"二", "三"}));
  // A change made by any store is followed, not only one made through these lists.
  AccountStore other(data, vault);
  ASSERT_TRUE(store::renameGroup(other, 2, gbk("叁")));
  letIdle();
  EXPECT_EQ(matchRows(), QStringList{"叁 / mail / id-mail"});

  pressKey(*window, Qt::Key_Return);
  EXPECT_EQ(selectedGroupRow(), 1);
  EXPECT_EQ(accounts->selectedAccountRows(), std::vector<int>{0});
}

TEST_F(SearchPanelTest, AChoiceAmongStaleMatchesShowsThemAnewInstead) {
  addGroup("一", {"mail"});
  addGroup("二", {"mail"});
  openWindow();
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  search("mail");
  ASSERT_EQ(matchRows(), (QStringList{"一 / mail / id-mail", "二 / mail / id-mail"}));
  AccountStore other(data, vault);
  ASSERT_TRUE(store::deleteAccounts(other, 1, {1}));

  field().setFocus();
  matchList().setCurrentRow(0);
  pressKey(*window, Qt::Key_Return);
  EXPECT_TRUE(field().isVisible());
  EXPECT_EQ(matchRows(), QStringList{"二 / mail / id-mail"});
  EXPECT_TRUE(accounts->selectedAccountRows().empty());
}

TEST_F(SearchPanelTest, OnlyTheFirstFiveHundredMatchesAreListed) {
  addGroup("多");
  {
    profile::FileTransaction together(data);
    for (int k = 1; k <= 501; ++k) {
      addRecord(recordOf(QString("a%1").arg(k)));
    }
    ASSERT_TRUE(together.commit());
  }
  openWindow();
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  search("A");
  ASSERT_EQ(matchList().count(), 501);
  EXPECT_EQ(matchList().item(499)->text(), "多 / a500 / id-a500");
  EXPECT_EQ(matchList().item(500)->text(), "共找到 501 个帐号，只列出前 500 个");
  EXPECT_EQ(matchList().item(500)->flags(), Qt::NoItemFlags);
}

TEST_F(SearchPanelTest, AGroupFileThatCannotBeReadIsNamedInsteadOfMatches) {
  openWithTwoGroups();
  // Group 2's file a link to a folder: it counts as a group and cannot be read.
  const std::string groupFile = data + "data2.db";
  std::filesystem::create_directory(data + "elsewhere");
  std::filesystem::remove(groupFile);
  std::filesystem::create_directory_symlink(data + "elsewhere", groupFile);
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  search("mail");
  ASSERT_EQ(matchList().count(), 1);
  EXPECT_EQ(matchList().item(0)->text(),
            QString::fromStdString("无法读取文件 " + groupFile + "：") + systemErrorText(EISDIR));
  EXPECT_EQ(matchList().item(0)->flags(), Qt::NoItemFlags);
  // Nothing to choose: Enter leaves the lists as they were.
  pressKey(*window, Qt::Key_Return);
  EXPECT_EQ(selectedGroupRow(), 0);
  EXPECT_TRUE(accounts->selectedAccountRows().empty());
}

}  // namespace
