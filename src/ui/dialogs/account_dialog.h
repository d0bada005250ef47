// AccountDialog: the modal window in which one account record is added, edited or viewed.
//
// The mode is fixed at creation. Edit and view load the account of the lowest selected row of the
// account list, in the group of the group list's selected row; add appends to that group. Saving (the
// OK button, or Ctrl+Enter in add and edit mode) checks the record by the rules of a typed record
// (store/record_rules.h: name, account and password filled, nothing the files cannot keep), writes
// it through the store, shows "数据已保存！", refills the account list and closes the dialog. A
// record the rules refuse, or a save that does not reach the disk, writes nothing at all, shows a
// warning saying why and keeps the dialog open with everything typed. In add and edit mode the
// dialog holds Ctrl+Enter system-wide for as long as it is open; where that cannot be had,
// Ctrl+Enter still saves while the dialog has the keyboard focus.
//
// In add and edit mode Ctrl+G, and the item "生成密码(&G)" of the password box's pop-up menu, open
// the password generator; the password it gives replaces what the password box held.
//
// The lock never throws typing away: it parks a dialog holding typed changes (hidden, with all it
// holds, its command still waiting in run()) and shows it again after the unlock.
#pragma once

#include "ui/dialogs/fixed_size_dialog.h"
#include "ui/hotkey/global_hotkey.h"

class AccountListAccess;
class AccountStore;
class GroupListAccess;
class Prompter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QAction;
class ProtectedLineEdit;
class ProtectedTextEdit;
class SecretClipboard;

namespace store {
struct RecordVerdict;
}

enum class AccountDialogMode { Add, Edit, View };

class AccountDialog : public FixedSizeDialog {
  Q_OBJECT

 public:
  // None of the references is owned; all must outlive the dialog. The account list must show the
  // group of the group list's selected row. A record that cannot be read is warned of, and its boxes
  // stay empty.
  AccountDialog(AccountDialogMode mode, Prompter& prompter, AccountStore& store, const GroupListAccess& groups,
                AccountListAccess& accounts, QWidget* parent = nullptr);
  ~AccountDialog() override;

  // For tests (the account panel passes the id on to its own, which only tests read): the mode, and
  // the id of the system-wide Ctrl+Enter taken at creation; 0 when it could not be taken, and 0 in
  // view mode, which takes none.
  AccountDialogMode mode() const { return mode_; }
  int hotkeyId() const { return hotkeyId_; }

  // Runs the dialog modally until it is answered, as exec() does, and across the lock: while parked
  // it waits, hidden, until unpark() shows it again or it is ended. Returns the dialog's result.
  int run();
  // For the lock: hides the dialog with everything in it as it is and gives the system-wide
  // Ctrl+Enter back; run() then waits. A dialog ended meanwhile (done()) stays ended.
  void park();
  // Shows a parked dialog again, from run(), and takes Ctrl+Enter again. Nothing when not parked.
  void unpark();
  bool isParked() const { return parking_ == Parking::Parked; }

  // What the OK button does: in view mode close; otherwise check, save, confirm, refill, close.
  // A call while an earlier one is still running (its message box open) is ignored.
  void runOkAction();

  // Opens the password generator modally; an accepted password goes into the password box as if
  // typed. Add and edit mode only.
  void openPasswordGenerator();
  // The action behind Ctrl+G and the pop-up item; nullptr in view mode.
  QAction* generateAction() const { return generate_; }

  // True when the user changed any box since the dialog was opened (typed, pasted, or took a
  // generated password), even back to what it held; always false in view mode.
  bool hasTypedChanges() const;

  void done(int result) override;

  // Every copy from the identifier, password, e-mail and additional information boxes (the keys
  // that copy or cut a selection, their pop-up menus' Copy and Cut) goes to `clipboard`, in every
  // mode (protected_box.h); without this call they copy nothing. View mode offers the copy commands
  // too: Ctrl+B copies the identifier and Ctrl+C the password (Ctrl+C copies the selected text
  // instead while a box holds a selection), and the pop-up menu of the identifier and password boxes
  // and of the dialog offers the same as "复制帐号(&B)" and "复制密码(&C)". A tooltip at the box says
  // for how long the copy stays. `clipboard` must outlive the dialog.
  void offerCopies(SecretClipboard& clipboard);

 signals:
  // The dialog was unparked or ended.
  void parkingEnded();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Parking { None, Parked, Unparked };

  void buildControls();
  void setUpAddOrEdit(const QString& title);
  void setUpView();
  void setUpPasswordGenerator();
  void showPasswordMenu(const QPoint& pos);
  void loadRecord();
  bool saveRecord();
  // The warning for a record the rules of record_rules.h refuse: the required fields left empty, or
  // the field that holds what the files cannot keep.
  static QString refusal(const store::RecordVerdict& verdict);

  AccountDialogMode mode_;
  Prompter& prompter_;
  AccountStore& store_;
  const GroupListAccess& groups_;
  AccountListAccess& accounts_;
  platform::GlobalHotkey hotkey_;
  int hotkeyId_ = 0;
  bool okRunning_ = false;
  // Set while the generator is open: Ctrl+Enter from another application must not save under it.
  bool generating_ = false;
  Parking parking_ = Parking::None;
  QAction* generate_ = nullptr;

  QLabel* notice_ = nullptr;
  QLineEdit* name_ = nullptr;
  ProtectedLineEdit* id_ = nullptr;
  ProtectedLineEdit* password_ = nullptr;
  ProtectedLineEdit* email_ = nullptr;
  ProtectedTextEdit* info_ = nullptr;
  QLabel* hint_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
