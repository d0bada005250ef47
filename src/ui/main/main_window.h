// MainWindow: the program's one non-modal window, "Quorvel 1.1".
//
// Under the menu bar lies the client area: the toolbar "工具条1" along its top, the group list
// "超级列表框_分组" on the left, the splitter bar "分隔条1", and the account list "超级列表框_帐号" on the
// right. The window keeps its place, size and list edges in the layout file "config.ini" of the
// program's folder, beside the data folder (store/data_location.h chooses the folder): read when it is
// created, written when it is closed (Esc, the close box). "退出(&Q)" ends the process at once and
// writes nothing.
//
// The frame itself does not know what the lists show. The panels bring them to life: a
// PanelInstaller given to the constructor builds them (as children of the window) once the layout is
// restored (main_panels.h). They see the window only through narrow interfaces it implements:
// PanelHost (the store, the prompter, the commands, the dialogs' owner), SearchHost (the search
// field's place) and LockHost (the session, the window to hide). Until then every group and account
// command does nothing.
//
// The commands (main_commands.h) are one QAction each, shared by the menu bar, the toolbar and the
// two pop-up menus "右键菜单_分组" and "右键菜单_帐号" (pop_up_menu.h).
//
// Beyond the design, the window has a search field (the search panel, search_panel.h), the copy
// commands with the clipboard they copy to, and the notice "标签_剪贴板" in the toolbar's free space
// that says for how long a copy stays; none of them moves or resizes a control of the design.
#pragma once

#include <functional>

#include <QMainWindow>

#include "platform/text.h"
#include "ui/main/lock_host.h"
#include "ui/main/main_commands.h"
#include "ui/main/panel_host.h"
#include "ui/main/search_host.h"

class AccountStore;
class MainToolBar;
class PasswordVault;
class PopUpMenu;
class Prompter;
class QLabel;
class QListWidget;
class QTableWidget;
class QTimer;
class SecretClipboard;
class SplitterBar;

namespace store {
class DataFolder;
}

class MainWindow : public QMainWindow, public PanelHost, public SearchHost, public LockHost {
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
  store::DataFolder& dataFolder() const override { return folder_; }
  PasswordVault& vault() const;
  AccountStore& store() const override;
  Prompter& prompter() const override { return prompter_; }
  QListWidget* groupList() const { return groupList_; }
  QTableWidget* accountList() const override { return accountList_; }
  QAction* command(MainCommand which) const override { return commands_[which]; }
  const MainCommands& commands() const { return commands_; }
  QWidget* dialogParent() override { return this; }
  QWidget& lockedWindow() override { return *this; }
  void announceLocked() override { emit locked(); }
  void endProgram() override { exitProgram(); }
  // The pop-up menus of the two lists, "右键菜单_分组" and "右键菜单_帐号".
  PopUpMenu* groupMenu() const { return groupMenu_; }
  PopUpMenu* accountMenu() const { return accountMenu_; }
  // Where copied identifiers and passwords go; it empties the clipboard after the time set in the
  // layout file's "clipboard.seconds" (20 by default, 0 for never) and when the window goes.
  SecretClipboard& clipboard() const { return *clipboard_; }
  // The free space of the toolbar right of its last button, in client coordinates, 8 pixels off the
  // client area's right edge: where the search field and the clipboard notice go. It follows the
  // window's width.
  QRect toolbarFreeSpace() const override;

  // The layout file, which holds the program's settings too (layout_file.h).
  const Text& layoutPath() const override { return layoutPath_; }

  // The client area under the menu bar, where the search field goes too.
  QWidget* clientArea() const override { return client_; }

  // For tests, which look at the frame's parts: nothing in the program reads these.
  SplitterBar* splitterBar() const { return splitter_; }
  MainToolBar* toolBar() const { return toolBar_; }
  // The notice "标签_剪贴板" that says for how long a copy stays on the clipboard.
  QLabel* clipboardNotice() const { return clipboardNotice_; }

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
  MainCommands commands_;
  PopUpMenu* groupMenu_ = nullptr;
  PopUpMenu* accountMenu_ = nullptr;
  SecretClipboard* clipboard_ = nullptr;
  QLabel* clipboardNotice_ = nullptr;
  QTimer* noticeTicker_ = nullptr;
  class OuterSizeKeeper* sizeKeeper_ = nullptr;
  int groupColumnWidth_ = 0;
  QRect lastNormalGeometry_;  // the outer rectangle of the last normal (not minimised) placement
};
