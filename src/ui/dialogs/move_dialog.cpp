#include "ui/dialogs/move_dialog.h"

#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/text.h"
#include "store/account_commands.h"
#include "ui/dialogs/account_list_access.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/group_list_access.h"

namespace {

const QSize kOuterSize(252, 104);

}  // namespace

MoveDialog::MoveDialog(AccountStore& store, Prompter& prompter, GroupListAccess& groups, AccountListAccess& accounts,
                       QWidget* parent)
    : FixedSizeDialog(kOuterSize, parent), store_(store), prompter_(prompter), groups_(groups), accounts_(accounts) {
  setObjectName(QStringLiteral("移动窗口"));
  setWindowTitle(tr("移动到分组..."));

  auto* label = new QLabel(tr("移动到分组："), this);
  label->setObjectName(QStringLiteral("标签1"));
  label->setGeometry(8, 8, 80, 20);

  target_ = new QComboBox(this);
  target_->setObjectName(QStringLiteral("组合框1"));
  target_->setGeometry(80, 8, 160, 20);
  target_->setEditable(false);
  // The source group is left out: moving into it would change nothing. Each item keeps the row of
  // its group.
  const QStringList names = groups_.groupNames();
  const int source = groups_.selectedGroupRow();
  for (int row = 0; row < names.size(); ++row) {
    if (row != source) {
      target_->addItem(names[row], row);
    }
  }
  target_->setCurrentIndex(target_->count() > 0 ? 0 : -1);

  ok_ = new QPushButton(tr("确定"), this);
  ok_->setObjectName(QStringLiteral("按钮_确定"));
  ok_->setGeometry(93, 40, 60, 23);
  ok_->setAutoDefault(false);

  setTabOrder(target_, ok_);
  target_->setFocus();
  connect(ok_, &QPushButton::clicked, this, &MoveDialog::moveSelectedAccounts);
}

MoveDialog::~MoveDialog() = default;

void MoveDialog::moveSelectedAccounts() {
  const std::vector<int> rows = accounts_.selectedAccountRows();
  const int source = groups_.selectedGroupRow();
  const int target = target_->currentIndex() >= 0 ? target_->currentData().toInt() : -1;
  // Without a source group there is nothing to move from, and the loop below would address a group
  // 0 that does not exist. Moving into the source group would append to a group that still has the
  // gaps of the records just deleted from it, overwriting one of them.
  if (source < 0 || target < 0 || target == source) {
    accept();
    return;
  }

  std::vector<int> accounts;
  for (const int row : rows) {
    accounts.push_back(row + 1);
  }
  const Outcome moved = store::moveAccounts(store_, source + 1, accounts, target + 1);

  // The group list is as it was: a move changes no group's name, and the source row stays selected.
  accounts_.refillAccountList();
  if (!moved) {
    showCommandFailure(prompter_, tr("帐号没有移动"), windowTitle(), moved);
  }
  accept();
}
