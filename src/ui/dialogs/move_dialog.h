// MoveDialog: moves the accounts selected in the account list from the group the main window shows
// into another group chosen from a drop-down list.
//
// Each record is read from the source group (its protected fields deciphered), deleted there and
// appended to the target group, where the store enciphers it again. The source group is then
// compacted, and the account list, still on the source group, is shown afresh. The whole move is one
// change of the two group files: when it does not reach the disk, a warning says why and both files
// stay as they were. Esc and the close box close the dialog without moving anything.
#pragma once

#include "ui/dialogs/fixed_size_dialog.h"

class AccountListAccess;
class AccountStore;
class GroupListAccess;
class Prompter;
class QComboBox;
class QPushButton;

class MoveDialog : public FixedSizeDialog {
  Q_OBJECT

 public:
  // The references are not owned and must outlive the dialog. The drop-down list is filled from the
  // group list now, every group but the selected one (the source), with its first item chosen.
  MoveDialog(AccountStore& store, Prompter& prompter, GroupListAccess& groups, AccountListAccess& accounts,
             QWidget* parent = nullptr);
  ~MoveDialog() override;

  // What the OK button does: move, compact, show the source group's accounts afresh, close (after the
  // warning, when the move did not reach the disk). Moving into the source group itself, or while no
  // group row is selected, changes nothing and just closes the dialog.
  void moveSelectedAccounts();

 private:
  AccountStore& store_;
  Prompter& prompter_;
  GroupListAccess& groups_;
  AccountListAccess& accounts_;
  QComboBox* target_ = nullptr;
  QPushButton* ok_ = nullptr;
};
