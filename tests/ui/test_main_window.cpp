// The main window's fixed parts: caption and frame, the menu bar with its access keys, the two pop-up
// menus, the toolbar and the buttons it reports, the settings of the two lists, and the two commands
// the frame runs itself (the change-password wizard and the About window).
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include "frame_test_support.h"
#include "profile/data_folder_names.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/change_password_wizard.h"
#include "ui/main/main_toolbar.h"
#include "ui/main/pop_up_menu.h"

namespace {

using namespace frame_test;

// The captions of a menu's items, a separator as "-".
QStringList captions(const QMenu& menu) {
  QStringList result;
  // Each action gives one entry in menu order, and a separator becomes "-". That lets the expected
  // lists mark where separators fall. Texts keep their & access-key marker, so the expected
  // captions carry it too.
  for (const QAction* action : menu.actions()) {
    result << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return result;
}

using MainWindowFrameTest = FrameTest;

TEST_F(MainWindowFrameTest, CaptionAndFrame) {
  auto window = openWindow();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvel 1.1"));
  const Qt::WindowFlags flags = window->windowFlags();
  // The frame offers minimise and close boxes and a system menu, but no maximise box and no
  // always-on-top flag.
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
  // A window without a parent is a top-level window of its own.
  EXPECT_EQ(window->parentWidget(), nullptr);
  // The client area lies under the menu bar; the toolbar sits at its top and spans its width.
  EXPECT_EQ(window->clientArea()->y(), window->menuBar()->height());
  // The toolbar's geometry is relative to the client area, so (0, 0) is that area's top-left
  // corner.
  EXPECT_EQ(window->toolBar()->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(window->toolBar()->width(), window->clientArea()->width());
  EXPECT_LE(window->toolBar()->height(), 56) << "the toolbar fits above the lists";
}

TEST_F(MainWindowFrameTest, MenuBarHoldsTheFourMenusWithTheirItems) {
  auto window = openWindow();
  const QList<QAction*> menus = window->menuBar()->actions();
  // The loop below indexes entries 0 to 3, so the count is asserted first to keep it from reading
  // past the list.
  ASSERT_EQ(menus.size(), 4);
  const struct {
    QString title;
    QStringList items;
  } expected[] = {
      {"程序(&P)", {"修改密码", "锁定(&L)", "-", "封存数据(&S)…", "解除封存(&U)…", "-", "导出(&E)…", "导入(&I)…", "-", "退出(&Q)"}},
      {"分组(&G)", {"增加(&A)", "重命名", "删除(&D)"}},
      {"帐号(&I)",
       {"查看(&R)", "-", "添加(&A)", "编辑(&E)", "删除(&D)", "-", "移动", "-", "复制帐号(&B)", "复制密码(&C)", "-",
        "查找(&F)"}},
      {"帮助(&H)", {"关于 Quorvel(&A)"}},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(menus[i]->text(), expected[i].title);
    ASSERT_NE(menus[i]->menu(), nullptr);
    // Each menu is compared item by item, in order, with separators written as "-" by captions().
    EXPECT_EQ(captions(*menus[i]->menu()), expected[i].items) << expected[i].title.toStdString();
  }
}

TEST_F(MainWindowFrameTest, PopUpMenusAreNamedHoldTheCommandsAndStayOutOfTheMenuBar) {
  auto window = openWindow();
  PopUpMenu* groups = window->findChild<PopUpMenu*>(QStringLiteral("右键菜单_分组"));
  PopUpMenu* accounts = window->findChild<PopUpMenu*>(QStringLiteral("右键菜单_帐号"));
  // The menus are looked up by object name and must be the very objects the window's accessors
  // return.
  ASSERT_EQ(groups, window->groupMenu());
  ASSERT_EQ(accounts, window->accountMenu());
  // Each menu names its items while it is open.
  const struct {
    PopUpMenu* menu;
    QStringList captions;
    std::vector<MainCommand> commands;
  } menus[] = {
      {groups,
       {"增加分组(&A)", "重命名分组", "删除分组(&D)"},
       {MainCommand::AddGroup, MainCommand::RenameGroup, MainCommand::DeleteGroup}},
      {accounts,
       {"查看帐号(&R)", "-", "添加帐号(&A)", "编辑帐号(&E)", "删除帐号(&D)", "-", "移动帐号", "-", "复制帐号(&B)",
        "复制密码(&C)"},
       {MainCommand::ViewAccount, MainCommand::AddAccount, MainCommand::EditAccount, MainCommand::DeleteAccounts,
        MainCommand::OpenMoveDialog, MainCommand::CopyId, MainCommand::CopyPassword}},
  };
  for (const auto& m : menus) {
    SCOPED_TRACE(m.menu->objectName().toStdString());
    QStringList shown;
    // The captions are read inside the second function, while the menu is open. The pop-up texts
    // such as "增加分组(&A)" differ from the menu bar's. The checks after the loop show the shared
    // actions carrying the menu bar's texts again.
    EXPECT_TRUE(widget_driver::whilePopUp([&] { m.menu->popUp(window->mapToGlobal(QPoint(20, 20)), true); },
                                          [&](QMenu& menu) { shown = captions(menu); }));
    EXPECT_EQ(shown, m.captions);
    // The items are the window's commands themselves, the menu bar's and the toolbar's.
    std::vector<MainCommand> held;
    for (QAction* action : m.menu->actions()) {
      // Each action of the menu is compared with every command from the first enum value through
      // OpenMoveDialog. A match appends that command, so held lists the menu's commands in menu
      // order, and separators match none.
      for (int c = 0; c <= static_cast<int>(MainCommand::OpenMoveDialog); ++c) {
        if (window->command(static_cast<MainCommand>(c)) == action) {
          held.push_back(static_cast<MainCommand>(c));
        }
      }
    }
    EXPECT_EQ(held, m.commands);
  }
  // Neither pop-up menu hangs from a menu-bar entry, so it only appears when popped up.
  for (const QAction* menu : window->menuBar()->actions()) {
    EXPECT_NE(menu->menu(), groups);
    EXPECT_NE(menu->menu(), accounts);
  }
  // The commands are reachable by name for the panels.
  EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("右键菜单_帐号_移动")),
            window->command(MainCommand::OpenMoveDialog));
  // After the pop-up has closed, DeleteAccounts shows "删除(&D)" again, not the pop-up's "删除帐号(&D)".
  EXPECT_EQ(window->command(MainCommand::DeleteAccounts)->text(), QStringLiteral("删除(&D)"));
  EXPECT_EQ(window->command(MainCommand::AddGroup)->text(), QStringLiteral("增加(&A)")) << "the menu bar's again";
}

TEST_F(MainWindowFrameTest, ToolbarButtonsStandBetweenTheirSeparatorsAndReportWhichWasClicked) {
  auto window = openWindow();
  MainToolBar* bar = window->findChild<MainToolBar*>(QStringLiteral("工具条1"));
  ASSERT_EQ(bar, window->toolBar());
  // The buttons use 24×24 images with their caption under the image.
  EXPECT_EQ(bar->iconSize(), QSize(24, 24));
  EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  // Each button with its place among the toolbar's actions, separators counted.
  const struct {
    ToolbarButton button;
    int place;
    QString caption, tooltip;
  } buttons[] = {
      {ToolbarButton::View, 0, "查看", "查看选定账号的信息"},
      {ToolbarButton::Add, 2, "添加", "添加一个账号"},
      {ToolbarButton::Edit, 3, "编辑", "编辑选定账号的信息"},
      {ToolbarButton::Delete, 4, "删除", "删除选中的账号"},
      {ToolbarButton::Move, 6, "移动", "移动选中的帐号到其它分组"},
  };
  // Seven actions in all: the five buttons at places 0, 2, 3, 4 and 6, and the separators at
  // places 1 and 5.
  ASSERT_EQ(bar->actions().size(), 7);
  EXPECT_TRUE(bar->actions()[1]->isSeparator());
  EXPECT_TRUE(bar->actions()[5]->isSeparator());
  // Each button is a command of the window: a click runs it (no panel is installed here to act).
  std::vector<ToolbarButton> reported;
  for (const auto& b : buttons) {
    // b is a reference into buttons, which lives until the test ends, so each connection records
    // the button it was made for.
    QObject::connect(bar->button(b.button), &QAction::triggered, [&reported, &b] { reported.push_back(b.button); });
  }
  for (const auto& b : buttons) {
    QAction* action = bar->button(b.button);
    ASSERT_NE(action, nullptr) << b.place;
    EXPECT_EQ(action, bar->actions()[b.place]);
    EXPECT_EQ(action->iconText(), b.caption);
    EXPECT_EQ(action->toolTip(), b.tooltip);
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_FALSE(action->isIconVisibleInMenu()) << "the image is the toolbar's";
    EXPECT_TRUE(action->isEnabled());
    // The QToolButton the toolbar created for the action. Clicking it triggers the action, which
    // the connection above records.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), b.caption);
    button->click();
  }
  EXPECT_EQ(bar->button(ToolbarButton::View), window->command(MainCommand::ViewAccount));
  EXPECT_EQ(bar->button(ToolbarButton::Move), window->command(MainCommand::OpenMoveDialog));
  // The clicks are handled as they happen, so reported follows the table's order: View, Add, Edit,
  // Delete, Move.
  EXPECT_EQ(reported, (std::vector<ToolbarButton>{ToolbarButton::View, ToolbarButton::Add, ToolbarButton::Edit,
                                                  ToolbarButton::Delete, ToolbarButton::Move}));

  // The separators report nothing.
  reported.clear();
  for (const int separator : {1, 5}) {
    // Triggering a separator action must not reach any of the connections made for the buttons.
    bar->actions()[separator]->trigger();
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(MainWindowFrameTest, ListsCarryTheirSettings) {
  auto window = openWindow();
  QListWidget* groups = window->findChild<QListWidget*>(QStringLiteral("超级列表框_分组"));
  QTableWidget* accounts = window->findChild<QTableWidget*>(QStringLiteral("超级列表框_帐号"));
  ASSERT_EQ(groups, window->groupList());
  ASSERT_EQ(accounts, window->accountList());
  EXPECT_EQ(window->findChild<SplitterBar*>(QStringLiteral("分隔条1")), window->splitterBar());

  // The group list flows top to bottom and wraps. It allows one selected row and can be edited
  // with the edit key.
  EXPECT_EQ(groups->viewMode(), QListView::ListMode);
  EXPECT_EQ(groups->flow(), QListView::TopToBottom);
  EXPECT_TRUE(groups->isWrapping());
  EXPECT_EQ(groups->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_NE(groups->editTriggers() & QAbstractItemView::EditKeyPressed, 0);
  EXPECT_EQ(groups->frameShadow(), QFrame::Sunken);

  ASSERT_EQ(accounts->columnCount(), 3);
  const QString titles[] = {"#", "名称", "帐号"};
  // The account columns are 33, 147 and 196 pixels wide, 376 in all, in the order of the titles
  // above.
  const int widths[] = {33, 147, 196};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(accounts->horizontalHeaderItem(c)->text(), titles[c]);
    EXPECT_EQ(accounts->columnWidth(c), widths[c]);
  }
  EXPECT_TRUE(accounts->horizontalHeader()->isVisible());
  EXPECT_FALSE(accounts->verticalHeader()->isVisible());
  // Header sections cannot be clicked and sorting is off, so the rows stay in the order they were
  // filled.
  EXPECT_FALSE(accounts->horizontalHeader()->sectionsClickable());
  EXPECT_FALSE(accounts->isSortingEnabled());
  EXPECT_EQ(accounts->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(accounts->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(accounts->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(accounts->showGrid());
  EXPECT_EQ(accounts->frameShadow(), QFrame::Sunken);

  // Both lists use black text on white. The inactive highlight copies the active one.
  for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(groups), static_cast<QAbstractItemView*>(accounts)}) {
    const QPalette p = list->palette();
    EXPECT_EQ(p.color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(p.color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight))
        << "the selection stays visible without the focus";
    // No panel has filled either list, so both models start with zero rows.
    EXPECT_EQ(list->model()->rowCount(), 0);
  }
}

TEST_F(MainWindowFrameTest, AccountListHasTheFocusAndGroupCommandsDoNothingWithoutPanels) {
  auto window = openWindow();
  ASSERT_TRUE(widget_driver::showActive(*window));
  // After the window is shown and active, the keyboard focus starts in the account list.
  EXPECT_EQ(QApplication::focusWidget(), window->accountList());
  // With no panels installed, these commands find nothing to act on. No prompt is raised and the
  // window stays open.
  for (MainCommand c : {MainCommand::AddGroup, MainCommand::ViewAccount, MainCommand::MoveAccounts}) {
    window->command(c)->trigger();
  }
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowFrameTest, PanelInstallerRunsOnceAfterTheLayoutIsRestored) {
  writeLayout(8, 50, 58, 61, 400, 10, 10, 600, 420);
  int runs = 0;
  int splitterSeen = -1;
  // The installer runs from the constructor. Reading the splitter's x there shows the stored
  // layout was already applied: 58, the fgt.x written above, not the default 96.
  MainWindow window(session, prompter, profile::layoutPathOf(folder.path()), [&](MainWindow& w) {
    ++runs;
    splitterSeen = w.splitterBar()->x();
  });
  EXPECT_EQ(runs, 1);
  // Both the count and the position are checked, so a second call or an early call would each fail
  // here.
  EXPECT_EQ(splitterSeen, 58);
}

TEST_F(MainWindowFrameTest, ChangePasswordCommandOpensTheWizardAndAboutOpensTheAboutWindow) {
  auto window = openWindow();
  QString seen;
  widget_driver::whileModal([&] { window->command(MainCommand::ChangePassword)->trigger(); },
                            [&](QWidget* modal) {
                              ASSERT_NE(qobject_cast<ChangePasswordWizard*>(modal), nullptr);
                              EXPECT_EQ(modal->parentWidget(), nullptr);
                              seen = modal->objectName();
                              modal->close();
                            });
  // The wizard must carry an object name, so it can be found by name like the window's other
  // parts.
  EXPECT_FALSE(seen.isEmpty());
  widget_driver::whileModal([&] { window->command(MainCommand::About)->trigger(); },
                            [&](QWidget* modal) {
                              ASSERT_NE(qobject_cast<AboutWindow*>(modal), nullptr);
                              EXPECT_EQ(modal->windowTitle(), QStringLiteral("关于 Quorvel"));
                              modal->close();
                            });
  // Closing either modal leaves the main window shown.
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
