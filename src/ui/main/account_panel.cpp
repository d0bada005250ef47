#include "ui/main/account_panel.h"

#include <QAction>
#include <QCursor>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QShortcut>
#include <QTableWidget>
#include <algorithm>

#include <cerrno>

#include "store/account_commands.h"
#include "store/account_store.h"
#include "store/folder_snapshot.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/group_list_access.h"
#include "ui/dialogs/move_dialog.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"
#include "store/wiped_record.h"
#include "ui/dialogs/wiped_text.h"
#include "ui/main/panel_host.h"
#include "ui/main/pop_up_menu.h"

namespace {

QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

AccountPanel::AccountPanel(PanelHost& host, QTableWidget& list, PopUpMenu& menu, SecretClipboard& clipboard)
    : QObject(host.dialogParent()),
      list_(list),
      menu_(menu),
      dialogParent_(host.dialogParent()),
      lockCommand_(host.command(MainCommand::Lock)),
      addGroupCommand_(host.command(MainCommand::AddGroup)),
      store_(host.store()),
      prompter_(host.prompter()),
      clipboard_(clipboard) {
  setObjectName(QStringLiteral("帐号面板"));
  list_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&list_, &QTableWidget::customContextMenuRequested, this, [this] { showAccountMenu(QCursor::pos()); });
  // A focus mark on a row that is not selected makes the first Down skip that row: the view puts one
  // on the first row whenever it gains the focus with no current row. Without a selection there is
  // no current row either.
  connect(list_.selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid() && !list_.selectionModel()->hasSelection()) {
      list_.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  });
  // The Delete key deletes the selected accounts as the toolbar's 删除 does, question included.
  auto* deleteKey = new QShortcut(QKeySequence::Delete, &list_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(deleteKey, &QShortcut::activated, this, &AccountPanel::deleteSelectedAccounts);

  const auto on = [&](MainCommand command, auto handler) {
    connect(host.command(command), &QAction::triggered, this, handler);
  };
  // View and edit test the selection in openAccountDialog itself, from wherever they are chosen.
  on(MainCommand::ViewAccount, [this] { openAccountDialog(AccountDialogMode::View); });
  on(MainCommand::AddAccount, [this] { openAccountDialog(AccountDialogMode::Add); });
  on(MainCommand::EditAccount, [this] { openAccountDialog(AccountDialogMode::Edit); });
  on(MainCommand::DeleteAccounts, [this] { deleteSelectedAccounts(); });
  on(MainCommand::MoveAccounts, [this] {
    if (lowestSelectedAccountRow() < 0) {
      promptForSelection();
      return;
    }
    openMoveDialog();
  });
  on(MainCommand::OpenMoveDialog, [this] { openMoveDialog(); });
  on(MainCommand::CopyId, [this] { copySelected(SecretClipboard::Kind::Id); });
  on(MainCommand::CopyPassword, [this] { copySelected(SecretClipboard::Kind::Password); });

  // A double-click on a row, or Enter in the list, views the account as 查看 does.
  connect(&list_, &QTableWidget::cellDoubleClicked, this, [this] { openAccountDialog(AccountDialogMode::View); });
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), &list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] {
      if (lowestSelectedAccountRow() >= 0) {
        openAccountDialog(AccountDialogMode::View);
      }
    });
  }
}

AccountPanel::~AccountPanel() = default;

std::vector<int> AccountPanel::selectedAccountRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : list_.selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int AccountPanel::lowestSelectedAccountRow() const {
  const std::vector<int> rows = selectedAccountRows();
  return rows.empty() ? -1 : rows.front();
}

void AccountPanel::showGroup(int group) {
  group_ = group;
  refillAccountList();
}

void AccountPanel::refillAccountList() {
  if (closed_) {
    return;
  }
  list_.setUpdatesEnabled(false);
  list_.clearSelection();
  list_.setRowCount(0);
  // The group's file is read once, whole; the listing is bounded by the sections present, so a
  // damaged count never lists billions of empty rows.
  store::GroupSnapshot group;
  const Outcome read =
      group_ > 0 ? store::readGroup(store_, group_, store::RecordFields::NameAndId, group) : Outcome::success();
  list_.setRowCount(group.listed);
  auto record = group.records.begin();
  for (int k = 1; k <= group.listed; ++k) {
    const int row = k - 1;
    const bool present = record != group.records.end() && record->account == k;
    list_.setItem(row, 0, cell(QString::number(k)));
    list_.setItem(row, 1, cell(present ? toQString(record->record.name) : QString()));
    list_.setItem(row, 2, cell(present ? toQString(record->record.id) : QString()));
    if (present) {
      ++record;
    }
  }
  store::wipeGroup(group);
  list_.clearSelection();
  // No focus mark without a selection: the first Down then selects account 1, not account 2.
  list_.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  list_.setUpdatesEnabled(true);
  if (!read) {
    showCommandFailure(prompter_, tr("帐号没有列出"), QStringLiteral("Quorvel"), read);
  }
}

void AccountPanel::clearAccountList() {
  closed_ = true;
  list_.setRowCount(0);
}

void AccountPanel::showAccountRow(int row) {
  if (row < 0 || row >= list_.rowCount()) {
    return;
  }
  const QModelIndex index = list_.model()->index(row, 0);
  list_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_.scrollTo(index);
  list_.setFocus(Qt::OtherFocusReason);
}

void AccountPanel::selectAccountRows(const std::vector<int>& rows) {
  QItemSelectionModel& selection = *list_.selectionModel();
  for (const int row : rows) {
    if (row >= 0 && row < list_.rowCount()) {
      selection.select(list_.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  if (selection.hasSelection()) {
    selection.setCurrentIndex(selection.selectedRows().front(), QItemSelectionModel::NoUpdate);
  }
}

void AccountPanel::showAccountMenu(const QPoint& globalPos) {
  menu_.popUp(globalPos, lowestSelectedAccountRow() >= 0);
}

void AccountPanel::copySelected(SecretClipboard::Kind kind) {
  const int row = lowestSelectedAccountRow();
  if (row < 0) {
    promptForSelection();
    return;
  }
  store::WipedRecord read;
  // A row the file holds no record for copies the empty text it shows.
  if (const Outcome outcome = store::readRecord(store_, group_, row + 1, read.record);
      !outcome && outcome.error != ENOENT) {
    showCommandFailure(prompter_, tr("没有复制"), tr("警告"), outcome);
    return;
  }
  QString copied = secretToQString(kind == SecretClipboard::Kind::Id ? read.record.id : read.record.password);
  clipboard_.copy(copied, kind);
  overwrite(copied);
}

void AccountPanel::promptForSelection() {
  prompter_.messageBox(tr("请选择一个帐号！"), tr("警告"), PromptIcon::Warning, PromptButtons::Ok);
}

void AccountPanel::openAccountDialog(AccountDialogMode mode) {
  if (mode != AccountDialogMode::Add && lowestSelectedAccountRow() < 0) {
    promptForSelection();
    return;
  }
  if (groups_ == nullptr) {
    return;
  }
  if (mode == AccountDialogMode::Add && groups_->groupNames().isEmpty() && !offerFirstGroup()) {
    return;
  }
  accountDialogMode_ = mode;
  AccountDialog dialog(accountDialogMode_, prompter_, store_, *groups_, *this, dialogParent_);
  // Ctrl+L locks from the dialog too, which keeps it (parked) when it holds typed changes.
  dialog.addAction(lockCommand_);
  if (mode != AccountDialogMode::View) {
    hotkeyId_ = dialog.hotkeyId();
  }
  dialog.offerCopies(clipboard_);
  dialog.run();
}

bool AccountPanel::offerFirstGroup() {
  // A record is kept in a group: without one the dialog could only refuse to save what was typed.
  if (prompter_.messageBox(tr("还没有分组，帐号要保存在分组中。\r\n\r\n现在增加一个分组吗？"), tr("添加帐号"),
                           PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes) {
    return false;
  }
  // The group commands' own 增加: its default name, and its warning when the group cannot be made.
  // The new group, the only one, is the chosen one afterwards.
  addGroupCommand_->trigger();
  return groups_->selectedGroupRow() >= 0;
}

void AccountPanel::deleteSelectedAccounts() {
  const std::vector<int> rows = selectedAccountRows();
  if (rows.empty()) {
    return;
  }
  const QString question = tr("确实要删除选定的%1个帐号吗？\r\n\r\n注意：此操作无法恢复！").arg(rows.size());
  if (prompter_.messageBox(question, tr("删除帐号"), PromptIcon::Question, PromptButtons::YesNoDefaultNo) !=
      PromptAnswer::Yes) {
    return;
  }
  std::vector<int> accounts;
  for (const int row : rows) {
    accounts.push_back(row + 1);
  }
  const Outcome deleted = store::deleteAccounts(store_, group_, accounts);
  refillAccountList();
  if (!deleted) {
    showCommandFailure(prompter_, tr("帐号没有删除"), tr("删除帐号"), deleted);
  }
}

void AccountPanel::openMoveDialog() {
  if (groups_ == nullptr) {
    return;
  }
  MoveDialog dialog(store_, prompter_, *groups_, *this, dialogParent_);
  dialog.exec();
}
