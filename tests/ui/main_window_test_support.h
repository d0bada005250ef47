// Shared pieces of the group and account panel tests: the real main window with both panels on a
// data folder, and ways to act inside the modal windows and pop-up menus it opens.
#pragma once

#include <functional>
#include <memory>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "accounts_test_support.h"
#include "profile/data_folder_names.h"
#include "qt/scripted_prompter.h"
#include "ui/main/account_panel.h"
#include "ui/main/group_panel.h"
#include "ui/main/main_panels.h"
#include "ui/main/main_toolbar.h"
#include "ui/main/main_window.h"
#include "ui/main/pop_up_menu.h"

// Exported by Qt Gui for QTest: hands a mouse event to a window as the platform would.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace ui_test {

class MainWindowTest : public DataFolderTest {
 protected:
  // Opens the main window on the data folder as it stands now, with both panels, shown and active.
  void openWindow() {
    window = std::make_unique<MainWindow>(session, prompter, profile::layoutPathOf(folder.path()), installMainPanels);
    window->exitProgram = [] {};
    showActive(*window);
    groups = window->findChild<GroupPanel*>();
    accounts = window->findChild<AccountPanel*>();
    ASSERT_NE(groups, nullptr);
    ASSERT_NE(accounts, nullptr);
  }

  // The data most panel tests start from: group 1 "一" with five accounts A to E, group 2 "二" with
  // three, X to Z; then the window opens on them.
  void openWithTwoGroups() {
    addGroup("一", {"A", "B", "C", "D", "E"});
    addGroup("二", {"X", "Y", "Z"});
    openWindow();
  }

  QListWidget& groupList() const { return *window->groupList(); }
  QTableWidget& accountList() const { return *window->accountList(); }
  void trigger(MainCommand command) { window->command(command)->trigger(); }
  // A click on the toolbar's button `button`.
  void clickToolbar(ToolbarButton button) {
    QToolBar& bar = *window->toolBar();
    qobject_cast<QToolButton*>(bar.widgetForAction(window->toolBar()->button(button)))->click();
  }
  // Opens `list`'s pop-up menu with a right click at `pos` of its viewport and chooses the item of
  // `command` with the keyboard, as the user would. False when no pop-up menu came.
  bool chooseInPopUp(QAbstractItemView& list, QPoint pos, MainCommand command) {
    return whilePopUp([&] { click(list, pos, Qt::RightButton); },
                      [&](QMenu& menu) {
                        menu.setActiveAction(window->command(command));
                        pressKey(menu, Qt::Key_Return);
                      });
  }

  // The rows of the group list, top to bottom.
  QStringList groupRows() const {
    QStringList rows;
    for (int r = 0; r < groupList().count(); ++r) {
      rows.push_back(groupList().item(r)->text());
    }
    return rows;
  }
  int selectedGroupRow() const {
    const auto selected = groupList().selectedItems();
    return selected.isEmpty() ? -1 : groupList().row(selected.front());
  }
  // The rows of the account list as "number name id".
  QStringList accountRows() const {
    QStringList rows;
    for (int r = 0; r < accountList().rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < 3; ++c) {
        cells.push_back(accountList().item(r, c) != nullptr ? accountList().item(r, c)->text() : "?");
      }
      rows.push_back(cells.join(' '));
    }
    return rows;
  }
  // What accountRows shows for the records recordOf(names), numbered from 1.
  static QStringList rowsOf(std::initializer_list<const char*> names) {
    QStringList rows;
    int k = 0;
    for (const char* name : names) {
      rows.push_back(QString("%1 %2 id-%2").arg(++k).arg(QString::fromUtf8(name)));
    }
    return rows;
  }
  void selectAccountRows(std::initializer_list<int> rows) {
    accountList().clearSelection();
    for (int row : rows) {
      accountList().selectionModel()->select(accountList().model()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }

  // A left or right click at `pos` of the list's viewport, delivered as the platform delivers it.
  static void click(QAbstractItemView& list, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    QWindow* handle = list.window()->windowHandle();
    const QPoint local = list.viewport()->mapTo(list.window(), pos);
    const QPoint global = list.viewport()->mapToGlobal(pos);
    // Far apart in time, so that two clicks never make a double click.
    static int timestamp = 0;
    timestamp += 10000;
    qt_handleMouseEvent(handle, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, timestamp);
    qt_handleMouseEvent(handle, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier,
                        timestamp + 1);
    QApplication::processEvents();
  }

  // A double-click of the left button at `pos` of the list's viewport, delivered as the platform
  // delivers it: two presses close enough in time and place.
  static void doubleClick(QAbstractItemView& list, QPoint pos) {
    QWindow* handle = list.window()->windowHandle();
    const QPoint local = list.viewport()->mapTo(list.window(), pos);
    const QPoint global = list.viewport()->mapToGlobal(pos);
    static int timestamp = 1 << 28;
    timestamp += 10000;
    for (int press = 0; press < 2; ++press) {
      qt_handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                          Qt::NoModifier, timestamp + 2 * press);
      qt_handleMouseEvent(handle, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                          Qt::NoModifier, timestamp + 2 * press + 1);
    }
    QApplication::processEvents();
  }

  // The driver's own, under the names the tests use.
  static bool whileModal(const std::function<void()>& command, const std::function<void(QWidget&)>& inside) {
    return widget_driver::whileModalOpen(command, inside);
  }
  static bool whilePopUp(const std::function<void()>& command, const std::function<void(QMenu&)>& inside) {
    return widget_driver::whilePopUp(command, inside);
  }

  ScriptedPrompter prompter;
  std::unique_ptr<MainWindow> window;
  GroupPanel* groups = nullptr;
  AccountPanel* accounts = nullptr;
};

}  // namespace ui_test
