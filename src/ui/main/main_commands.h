// The main window's commands: one QAction for each, the same object wherever the command is offered
// (the menu bar, the toolbar, a pop-up menu), so that whoever carries it out connects to it once and
// every place shows whether it can be chosen.
//
// Each action carries the menu bar's caption (or the pop-up menu's, for the one command only a
// pop-up menu and the toolbar offer), its objectName and its key. A place that names a command in
// its own words does so itself: the toolbar through the action's icon text and tooltip
// (main_toolbar.h), a pop-up menu while it is open (pop_up_menu.h, with popUpCaption below).
#pragma once

#include <QList>
#include <QString>

class QAction;
class QObject;

enum class MainCommand {
  ChangePassword,  // 程序 › 修改密码
  ExportRecords,   // 程序 › 导出(&E)…
  ImportRecords,   // 程序 › 导入(&I)…
  Exit,            // 程序 › 退出(&Q)
  AddGroup,        // 分组 › 增加(&A); 右键菜单_分组 › 增加分组(&A)
  RenameGroup,     // 分组 › 重命名; 右键菜单_分组 › 重命名分组
  DeleteGroup,     // 分组 › 删除(&D); 右键菜单_分组 › 删除分组(&D)
  ViewAccount,     // 帐号 › 查看(&R); 右键菜单_帐号 › 查看帐号(&R); toolbar 查看
  AddAccount,      // 帐号 › 添加(&A); 右键菜单_帐号 › 添加帐号(&A); toolbar 添加
  EditAccount,     // 帐号 › 编辑(&E); 右键菜单_帐号 › 编辑帐号(&E); toolbar 编辑
  DeleteAccounts,  // 帐号 › 删除(&D); 右键菜单_帐号 › 删除帐号(&D); toolbar 删除
  MoveAccounts,    // 帐号 › 移动: asks for a selection first
  About,           // 帮助 › 关于 Quorvel(&A)
  Lock,            // 程序 › 锁定(&L), Ctrl+L
  FindAccount,     // 帐号 › 查找(&F), Ctrl+F
  CopyId,          // 帐号 › 复制帐号(&B), Ctrl+B; 右键菜单_帐号 › 复制帐号(&B)
  CopyPassword,    // 帐号 › 复制密码(&C), Ctrl+C; 右键菜单_帐号 › 复制密码(&C)
  OpenMoveDialog,  // 右键菜单_帐号 › 移动帐号; toolbar 移动: the move dialog, selection or not
  SealFolder,      // 程序 › 封存数据…
  UnsealFolder,    // 程序 › 解除封存…
};

class MainCommands {
 public:
  // Makes every command's action as a child of `owner`.
  explicit MainCommands(QObject& owner);

  QAction* operator[](MainCommand which) const { return actions_.value(static_cast<int>(which)); }

  // What a pop-up menu's item shows for `which`: its own caption where the pop-up names the command
  // otherwise than the menu bar, the action's text elsewhere. Translated when called.
  QString popUpCaption(MainCommand which) const;

 private:
  QList<QAction*> actions_;
};
