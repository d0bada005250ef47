// MainWindow: the program's one non-modal window, "Quorvel 1.1".
//
// Under the menu bar lies the client area: the toolbar "工具条1" along its top, the group list
// "超级列表框_分组" on the left, the splitter bar "分隔条1", and the account list "超级列表框_帐号" on the
// right. The window keeps its place, size and list edges in the layout file "config.ini" beside the
// program: read when it is created, written when it is closed (Esc, the close box). "退出(&Q)" ends the
// process at once and writes nothing.
//
// The frame itself does not know what the lists show. The group and account panels bring them to
// life: a PanelInstaller given to the constructor builds them (as children of the window) once the
// layout is restored; they reach the lists, the pop-up menus and the commands through the accessors
// below, and answer toolbarClicked.
// Until then every group and account command does nothing.
//
// Beyond the design, the window has a search field (the search panel, search_panel.h), the copy
// commands with the clipboard they copy to, and the notice "标签_剪贴板" in the toolbar's free space
// that says for how long a copy stays; none of them moves or resizes a control of the design.
#pragma once

#include <functional>

#include <QMainWindow>

#include "platform/text.h"
#include "ui/main/toolbar_button.h"

class AccountStore;
class MainToolBar;
class PasswordVault;
class Prompter;
class QLabel;
class QListWidget;
class QMenu;
class QTableWidget;
class QTimer;
class SecretClipboard;
class SplitterBar;

namespace store {
class DataFolder;
}

// The commands of the main window's menus: the menu bar's items, then the pop-up menus' items, then
// the items added later (their menu named beside each).
enum class MainCommand {
  ChangePassword,     // 程序 › 修改密码
  ExportRecords,      // 程序 › 导出…
  ImportRecords,      // 程序 › 导入…
  Exit,               // 程序 › 退出(&Q)
  AddGroup,           // 分组 › 增加(&A)
  RenameGroup,        // 分组 › 重命名
  DeleteGroup,        // 分组 › 删除(&D)
  ViewAccount,        // 帐号 › 查看(&R)
  AddAccount,         // 帐号 › 添加(&A)
  EditAccount,        // 帐号 › 编辑(&E)
  DeleteAccounts,     // 帐号 › 删除(&D)
  MoveAccounts,       // 帐号 › 移动
  About,              // 帮助 › 关于 Quorvel(&A)
  PopupAddGroup,      // 右键菜单_分组 › 增加分组(&A)
  PopupRenameGroup,   // 右键菜单_分组 › 重命名分组
  PopupDeleteGroup,   // 右键菜单_分组 › 删除分组((&D)
  PopupViewAccount,   // 右键菜单_帐号 › 查看帐号(&R)
  PopupAddAccount,    // 右键菜单_帐号 › 添加帐号(&A)
  PopupEditAccount,   // 右键菜单_帐号 › 编辑帐号(&E)
  PopupMoveAccounts,  // 右键菜单_帐号 › 移动帐号
  Lock,               // 程序 › 锁定(&L), Ctrl+L
  FindAccount,        // 帐号 › 查找(&F), Ctrl+F
  CopyId,             // 帐号 › 复制帐号(&B), Ctrl+B
  CopyPassword,       // 帐号 › 复制密码(&C), Ctrl+C
  PopupCopyId,        // 右键菜单_帐号 › 复制帐号(&B)
  PopupCopyPassword,  // 右键菜单_帐号 › 复制密码(&C)
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the panels of the window; called once from the constructor after the layout is restored.
  using PanelInstaller = std::function<void(MainWindow&)>;

  // The session on the data folder and the prompter are not owned and must outlive the window; the
  // layout is kept in the file at `layoutPath`. The window is created at its design size, centred,
  // then given the stored or the default layout; it is not shown.
  MainWindow(store::DataFolder& folder, Prompter& prompter, Text layoutPath, const PanelInstaller& installPanels = {});
  ~MainWindow() override;

  // What the panels work with: the session, and its vault and store.
  store::DataFolder& dataFolder() const { return folder_; }
  PasswordVault& vault() const;
  AccountStore& store() const;
  Prompter& prompter() const { return prompter_; }
  QListWidget* groupList() const { return groupList_; }
  QTableWidget* accountList() const { return accountList_; }
  QAction* command(MainCommand which) const;
  // Where copied identifiers and passwords go; it empties the clipboard after the time set in the
  // layout file's "clipboard.seconds" (20 by default, 0 for never) and when the window goes.
  SecretClipboard& clipboard() const { return *clipboard_; }
  // The free space of the toolbar right of its last button, in client coordinates, 8 pixels off the
  // client area's right edge: where the search field and the clipboard notice go. It follows the
  // window's width.
  QRect toolbarFreeSpace() const;

  // The layout file, which holds the program's settings too (layout_file.h).
  const Text& layoutPath() const { return layoutPath_; }

  // For tests, which look at the frame's parts: nothing in the program reads these.
  QWidget* clientArea() const { return client_; }
  SplitterBar* splitterBar() const { return splitter_; }
  MainToolBar* toolBar() const { return toolBar_; }
  QMenu* groupMenu() const { return groupMenu_; }
  QMenu* accountMenu() const { return accountMenu_; }
  // The notice "标签_剪贴板" that says for how long a copy stays on the clipboard.
  QLabel* clipboardNotice() const { return clipboardNotice_; }

  // Shows a pop-up menu at the global mouse position `pos` moved 3 pixels right and down, and waits
  // until it has closed.
  void popUpGroupMenu(const QPoint& pos);
  void popUpAccountMenu(const QPoint& pos);

  // Layout of the window (main_window_layout.cpp).
  void restoreLayout();
  void applyDefaultLayout();
  void saveLayout();
  void fitToClientArea();
  void moveSplitter(int x);

  // The width of the group list's columns (list mode: all columns share it). For tests: the program
  // only sets it, as the width of the list's grid.
  int groupColumnWidth() const { return groupColumnWidth_; }

  // What "退出(&Q)" runs; ends the process with std::exit(0) unless replaced.
  std::function<void()> exitProgram;

 signals:
  // A toolbar button was clicked.
  void toolbarClicked(ToolbarButton button);
  // The program has just locked: the window is hidden and its lists are empty. Whatever keeps
  // deciphered texts of its own (a search, a copy) drops them now; the lock brings the window back
  // only after the master password was given again.
  void locked();

  // The client area changed its size, and with it the toolbar's free space.
  void clientAreaResized();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void buildControls();
  void openChangePasswordWizard();
  void openAboutWindow();
  void showClipboardNotice();
  void placeClipboardNotice();

  // Layout helpers (main_window_layout.cpp).
  void resizeOuter(int width, int height);
  void moveOuter(int x, int y);
  void dockToolBar();
  void settleClientArea();
  void setGroupColumnWidth(int width);
  int groupListClientWidth() const;
  QRect normalOuterGeometry() const;
  void rememberNormalGeometry();

  store::DataFolder& folder_;
  Prompter& prompter_;
  Text layoutPath_;

  QWidget* client_ = nullptr;
  MainToolBar* toolBar_ = nullptr;
  QListWidget* groupList_ = nullptr;
  SplitterBar* splitter_ = nullptr;
  QTableWidget* accountList_ = nullptr;
  QMenu* groupMenu_ = nullptr;
  QMenu* accountMenu_ = nullptr;
  QList<QAction*> commands_;
  SecretClipboard* clipboard_ = nullptr;
  QLabel* clipboardNotice_ = nullptr;
  QTimer* noticeTicker_ = nullptr;
  class OuterSizeKeeper* sizeKeeper_ = nullptr;
  int groupColumnWidth_ = 0;
  QRect lastNormalGeometry_;  // the outer rectangle of the last normal (not minimised) placement
};
