#include "ui/main/group_panel.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

#include "store/account_commands.h"
#include "store/account_store.h"
#include "store/folder_snapshot.h"
#include "store/record_rules.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/secret_clipboard.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/main/account_listing.h"
#include "ui/main/panel_host.h"
#include "ui/main/pop_up_menu.h"

// The list's delegate, reporting every end of an in-place edit: accepted (the typed text is in the
// row by then), cancelled with Esc (the row keeps its text) or ended by choosing another row. An
// edit can be taken up again with the text the user had typed (resumeWith).
class GroupNameDelegate : public QStyledItemDelegate {
 public:
  GroupNameDelegate(std::function<void(int row)> ended, QObject* parent)
      : QStyledItemDelegate(parent), ended_(std::move(ended)) {}

  // The next editor opens holding `typed` instead of the row's text.
  void resumeWith(const QString& typed) { resumed_ = typed; }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr || !resumed_) {
      QStyledItemDelegate::setEditorData(editor, index);
      return;
    }
    line->setText(*resumed_);
    resumed_.reset();
  }

  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    QStyledItemDelegate::destroyEditor(editor, index);
    if (index.isValid()) {
      ended_(index.row());
    }
  }

 private:
  std::function<void(int row)> ended_;
  mutable std::optional<QString> resumed_;
};

namespace {

// The names of every group, as far as they can be read: a group whose file cannot be read has the
// empty name, so that row r still names group r + 1. The outcome is the first failure.
Outcome readListedNames(const AccountStore& store, std::vector<Text>& names) {
  const Outcome all = store::readGroupNames(store, names);
  if (all) {
    return all;
  }
  // Group by group now, only on the way that failed: each read deciphers the group's identifiers too.
  const int count = store.groupCount();
  names.assign(static_cast<std::size_t>(count), Text());
  store::GroupSnapshot group;
  for (int n = 1; n <= count; ++n) {
    if (store::readGroup(store, n, store::RecordFields::NameAndId, group)) {
      names[static_cast<std::size_t>(n - 1)] = group.name;
    }
  }
  store::wipeGroup(group);
  return all;
}

// The name group `n`'s file holds now; the empty text when it cannot be read.
Text nameOnDisk(const AccountStore& store, int n) {
  store::GroupSnapshot group;
  const Text name = store::readGroup(store, n, store::RecordFields::NameAndId, group) ? group.name : Text();
  store::wipeGroup(group);
  return name;
}

}  // namespace

GroupPanel::GroupPanel(PanelHost& host, QListWidget& list, PopUpMenu& menu, AccountListing& accounts)
    : QObject(host.dialogParent()),
      list_(list),
      menu_(menu),
      store_(host.store()),
      prompter_(host.prompter()),
      accounts_(accounts) {
  setObjectName(QStringLiteral("分组面板"));

  list_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&list_, &QListWidget::itemSelectionChanged, this, &GroupPanel::selectionChanged);
  connect(&list_, &QListWidget::customContextMenuRequested, this, [this] { showGroupMenu(QCursor::pos()); });
  delegate_ = new GroupNameDelegate([this](int row) { editingEnded(row); }, this);
  list_.setItemDelegate(delegate_);

  connect(host.command(MainCommand::AddGroup), &QAction::triggered, this, &GroupPanel::newGroup);
  connect(host.command(MainCommand::RenameGroup), &QAction::triggered, this, &GroupPanel::startGroupRename);
  connect(host.command(MainCommand::DeleteGroup), &QAction::triggered, this,
          [this] { deleteSelectedGroup(CommandForm::Menu); });
  // The Delete key deletes the selected group as the menus do; not while a name is being edited,
  // where it belongs to the editor.
  auto* deleteKey = new QShortcut(QKeySequence::Delete, &list_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(deleteKey, &QShortcut::activated, this, [this] { deleteSelectedGroup(CommandForm::Key); });
}

GroupPanel::~GroupPanel() = default;

QStringList GroupPanel::groupNames() const {
  QStringList names;
  for (int row = 0; row < list_.count(); ++row) {
    names.push_back(list_.item(row)->text());
  }
  return names;
}

int GroupPanel::selectedGroupRow() const {
  const QList<QListWidgetItem*> selected = list_.selectedItems();
  return selected.isEmpty() ? -1 : list_.row(selected.front());
}

void GroupPanel::refillGroupList() {
  if (closed_) {
    return;
  }
  // An edit still open is dropped with its row, not written: the store may be on another group now.
  rebuilding_ = true;
  list_.clear();
  rebuilding_ = false;
  shownRow_ = -1;
  std::vector<Text> names;
  const Outcome read = readListedNames(store_, names);
  for (const Text& name : names) {
    auto* item = new QListWidgetItem(toQString(name));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    list_.addItem(item);
  }
  if (names.empty()) {
    // No group is left: its accounts must not stay on show as if they still existed.
    accounts_.showGroup(0);
  }
  setCurrentGroupRow(0);
  if (!read) {
    showCommandFailure(prompter_, tr("分组没有全部列出"), QStringLiteral("Quorvel"), read);
  }
}

void GroupPanel::clearGroupList() {
  closed_ = true;
  rebuilding_ = true;
  list_.clear();
  rebuilding_ = false;
  shownRow_ = -1;
}

void GroupPanel::setCurrentGroupRow(int row) {
  if (row < 0 || row >= list_.count()) {
    return;
  }
  list_.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void GroupPanel::selectionChanged() {
  // A row that newly becomes the selected one is a choice of group; choosing the row that is shown
  // already changes nothing.
  const int row = selectedGroupRow();
  if (rebuilding_) {
    return;
  }
  if (row < 0) {
    // A click on empty space would leave the accounts of a group that no row names on show, and the
    // commands with no group to act on: the shown row keeps its selection.
    if (shownRow_ >= 0 && shownRow_ < list_.count()) {
      list_.setCurrentRow(shownRow_, QItemSelectionModel::ClearAndSelect);
    }
    return;
  }
  if (row == shownRow_) {
    return;
  }
  shownRow_ = row;
  showSelectedGroup();
}

void GroupPanel::showSelectedGroup() {
  accounts_.showGroup(selectedGroupRow() + 1);
}

void GroupPanel::showGroupMenu(const QPoint& globalPos) {
  menu_.popUp(globalPos, selectedGroupRow() >= 0);
}

void GroupPanel::newGroup() {
  // The default name counts on from the number of groups to the first that no group bears: after a
  // deletion the count's own name may be taken already.
  const Text name = store::firstFreeGroupName(store_, toText(tr("分组%1").arg(QString())));
  const Outcome added = store::addGroup(store_, name);
  refillGroupList();
  if (!added) {
    showCommandFailure(prompter_, tr("分组没有增加"), tr("增加分组"), added);
  }
}

void GroupPanel::startGroupRename() {
  const int row = selectedGroupRow();
  if (row < 0) {
    prompter_.messageBox(tr("请选中要进行重命名操作的分组！"), tr("重命名分组"), PromptIcon::Information,
                         PromptButtons::Ok);
    return;
  }
  if (!list_.hasFocus()) {
    list_.setFocus();
  }
  list_.editItem(list_.item(row));
}

void GroupPanel::editingEnded(int row) {
  if (!rebuilding_) {
    commitGroupRename(row);
  }
}

void GroupPanel::commitGroupRename(int row) {
  QListWidgetItem* edited = list_.item(row);
  if (edited == nullptr) {
    return;
  }
  // The name goes to the edited row's group. A name the files cannot hold (a line break) is refused,
  // and the command says so.
  const int group = row + 1;
  if (group > store_.groupCount()) {
    // The row's group is not on disk (any more): writing its name would create a stray file.
    return;
  }
  const Text typed = toText(edited->text());
  if (store::checkGroupName(typed) == store::GroupNameProblem::Blank) {
    // A blank name, by the store's one rule of it, would leave a row nobody can read or choose: the
    // old name stays, without a word.
    edited->setText(toQString(nameOnDisk(store_, group)));
    return;
  }
  const Outcome renamed = store::renameGroup(store_, group, typed);
  if (renamed) {
    return;
  }
  // The row shows the name the file still holds. Only this row changes: the list is in the middle
  // of ending the edit and must keep its rows.
  edited->setText(toQString(nameOnDisk(store_, group)));
  if (renamed.error == EEXIST && store::groupNameTaken(store_, typed, group)) {
    // Two rows of one name could not be told apart: the user is told so and goes on editing what
    // was typed, the row's old name standing until another one is accepted (Esc keeps it).
    prompter_.messageBox(tr("已有名为“%1”的分组，请换一个名称！").arg(toQString(typed)), tr("重命名分组"),
                         PromptIcon::Information, PromptButtons::Ok);
    resumeGroupRename(row, toQString(typed));
    return;
  }
  showCommandFailure(prompter_, tr("分组没有重命名"), tr("重命名分组"), renamed);
}

void GroupPanel::resumeGroupRename(int row, const QString& typed) {
  // Once the ended edit is gone: a view opens no editor while it is closing one.
  QTimer::singleShot(0, this, [this, row, typed] {
    QListWidgetItem* item = list_.item(row);
    if (item == nullptr || !list_.isVisible()) {
      return;
    }
    setCurrentGroupRow(row);
    if (!list_.hasFocus()) {
      list_.setFocus();
    }
    delegate_->resumeWith(typed);
    list_.editItem(item);
  });
}

void GroupPanel::deleteSelectedGroup(CommandForm form) {
  const int row = selectedGroupRow();
  if (row < 0) {
    if (form == CommandForm::Menu) {
      prompter_.messageBox(tr("请选中要进行删除的分组！"), tr("删除分组"), PromptIcon::Information, PromptButtons::Ok);
    }
    return;
  }
  // The group's accounts go with it and cannot be brought back: a group that holds any is deleted
  // only when the user says so, and a stray Enter keeps it. A group whose accounts cannot be counted
  // is kept.
  store::GroupSnapshot group;
  const Outcome read = store::readGroup(store_, row + 1, store::RecordFields::NameAndId, group);
  const auto accounts = group.records.size();
  store::wipeGroup(group);
  if (!read) {
    showCommandFailure(prompter_, tr("分组没有删除"), tr("删除分组"), read);
    return;
  }
  if (accounts > 0) {
    const QString question = tr("确实要删除分组“%1”及其中的%2个帐号吗？\r\n\r\n注意：此操作无法恢复！")
                                 .arg(list_.item(row)->text())
                                 .arg(accounts);
    if (prompter_.messageBox(question, tr("删除分组"), PromptIcon::Question, PromptButtons::YesNoDefaultNo) !=
        PromptAnswer::Yes) {
      return;
    }
  }
  const Outcome deleted = store::deleteGroup(store_, row + 1);
  // Removing the selected row moves the selection to a neighbour; that is no choice of group, the
  // refill below chooses row 0.
  rebuilding_ = true;
  delete list_.takeItem(row);
  rebuilding_ = false;
  refillGroupList();
  if (!deleted) {
    showCommandFailure(prompter_, tr("分组没有删除"), tr("删除分组"), deleted);
  }
}
