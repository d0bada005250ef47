/*
 * Builds one QAction per MainCommand from a table of captions, object names and optional pop-up
 * captions, each action a child of the given owner, and gives four of the actions keys that work
 * within their window. The constructor appends the actions in table order. Both the header's
 * operator[] and popUpCaption look a command up by using its enum value as an index, so kCommands
 * must list every command in exactly the order of MainCommand. Captions are only marked by
 * QT_TRANSLATE_NOOP here; they are translated in the "MainWindow" context when an action is made
 * or a pop-up caption is asked for.
 */
#include "ui/main/main_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

namespace {

// One row of kCommands; the code finds a row by its position in the table, never by reading its
// command field.
struct CommandText {
  MainCommand command;
  const char* caption;
  const char* objectName;
  const char* popUpCaption;  // nullptr: a pop-up menu says what the menu bar says, or offers no item
};

// Every command with its captions, in the order of MainCommand.
const CommandText kCommands[] = {
    {MainCommand::ChangePassword, QT_TRANSLATE_NOOP("MainWindow", "修改密码"), "菜单_修改密码", nullptr},
    {MainCommand::ExportRecords, QT_TRANSLATE_NOOP("MainWindow", "导出(&E)…"), "菜单_导出", nullptr},
    {MainCommand::ImportRecords, QT_TRANSLATE_NOOP("MainWindow", "导入(&I)…"), "菜单_导入", nullptr},
    {MainCommand::Exit, QT_TRANSLATE_NOOP("MainWindow", "退出(&Q)"), "菜单_退出", nullptr},
    {MainCommand::AddGroup, QT_TRANSLATE_NOOP("MainWindow", "增加(&A)"), "菜单_增加分组",
     QT_TRANSLATE_NOOP("MainWindow", "增加分组(&A)")},
    {MainCommand::RenameGroup, QT_TRANSLATE_NOOP("MainWindow", "重命名"), "菜单_重命名分组",
     QT_TRANSLATE_NOOP("MainWindow", "重命名分组")},
    {MainCommand::DeleteGroup, QT_TRANSLATE_NOOP("MainWindow", "删除(&D)"), "菜单_删除分组",
     QT_TRANSLATE_NOOP("MainWindow", "删除分组(&D)")},
    {MainCommand::ViewAccount, QT_TRANSLATE_NOOP("MainWindow", "查看(&R)"), "菜单_查看帐号",
     QT_TRANSLATE_NOOP("MainWindow", "查看帐号(&R)")},
    {MainCommand::AddAccount, QT_TRANSLATE_NOOP("MainWindow", "添加(&A)"), "菜单_添加帐号",
     QT_TRANSLATE_NOOP("MainWindow", "添加帐号(&A)")},
    {MainCommand::EditAccount, QT_TRANSLATE_NOOP("MainWindow", "编辑(&E)"), "菜单_编辑帐号",
     QT_TRANSLATE_NOOP("MainWindow", "编辑帐号(&E)")},
    {MainCommand::DeleteAccounts, QT_TRANSLATE_NOOP("MainWindow", "删除(&D)"), "菜单_删除帐号",
     QT_TRANSLATE_NOOP("MainWindow", "删除帐号(&D)")},
    {MainCommand::MoveAccounts, QT_TRANSLATE_NOOP("MainWindow", "移动"), "菜单_移动帐号", nullptr},
    {MainCommand::About, QT_TRANSLATE_NOOP("MainWindow", "关于 Quorvel(&A)"), "菜单_关于", nullptr},
    {MainCommand::Lock, QT_TRANSLATE_NOOP("MainWindow", "锁定(&L)"), "菜单_锁定", nullptr},
    {MainCommand::FindAccount, QT_TRANSLATE_NOOP("MainWindow", "查找(&F)"), "菜单_查找帐号", nullptr},
    {MainCommand::CopyId, QT_TRANSLATE_NOOP("MainWindow", "复制帐号(&B)"), "菜单_复制帐号", nullptr},
    {MainCommand::CopyPassword, QT_TRANSLATE_NOOP("MainWindow", "复制密码(&C)"), "菜单_复制密码", nullptr},
    {MainCommand::OpenMoveDialog, QT_TRANSLATE_NOOP("MainWindow", "移动帐号"), "右键菜单_帐号_移动", nullptr},
    {MainCommand::SealFolder, QT_TRANSLATE_NOOP("MainWindow", "封存数据(&S)…"), "菜单_封存数据", nullptr},
    {MainCommand::UnsealFolder, QT_TRANSLATE_NOOP("MainWindow", "解除封存(&U)…"), "菜单_解除封存", nullptr},
};

// The keys of the commands that have one; each works wherever the main window (or a window that
// adds the action, such as the account dialog for the lock) has the focus.
const struct {
  MainCommand command;
  QKeySequence keys;
} kCommandKeys[] = {
    {MainCommand::Lock, QKeySequence(Qt::CTRL | Qt::Key_L)},
    {MainCommand::FindAccount, QKeySequence(Qt::CTRL | Qt::Key_F)},
    {MainCommand::CopyId, QKeySequence(Qt::CTRL | Qt::Key_B)},
    {MainCommand::CopyPassword, QKeySequence(Qt::CTRL | Qt::Key_C)},
};

}  // namespace

MainCommands::MainCommands(QObject& owner) {
  for (const CommandText& text : kCommands) {
    // The caption is translated once, here, with whatever translator is installed at this moment.
    auto* action = new QAction(QCoreApplication::translate("MainWindow", text.caption), &owner);
    action->setObjectName(QString::fromUtf8(text.objectName));
    actions_.append(action);
  }
  // Keys go on only after every action exists, because operator[] indexes actions_ and would give
  // nullptr for a command not yet appended.
  for (const auto& key : kCommandKeys) {
    (*this)[key.command]->setShortcut(key.keys);
    (*this)[key.command]->setShortcutContext(Qt::WindowShortcut);
  }
}

QString MainCommands::popUpCaption(MainCommand which) const {
  // For example, AddGroup yields the translated "增加分组(&A)", while Exit, whose pop-up caption is
  // nullptr, falls back to the action's text, the translated "退出(&Q)".
  const char* caption = kCommands[static_cast<int>(which)].popUpCaption;
  return caption != nullptr ? QCoreApplication::translate("MainWindow", caption) : (*this)[which]->text();
}
