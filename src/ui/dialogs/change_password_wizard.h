// ChangePasswordWizard: the two-step window that sets, changes or clears the master password.
//
// Step 1 takes the new password twice ("编辑框_密码1", "编辑框_密码2") and tells live whether the two
// agree ("标签_检测": green when equal, red when not). Next ("按钮_next") with two different entries
// only warns and stays in step 1; with two equal ones (both empty clears the password) it turns to
// step 2, re-enciphers everything under the new password (store::changePassword) and offers
// "完成(&F)", which closes the wizard; the main window's lists stay as they are, since names and
// identifiers read the same under any password. A
// conversion that did not reach the disk leaves everything under the old password, and the status
// says so with the reason instead of "数据转换完毕！". Closing in step 1 ("按钮_cancel", Esc, the close
// box) changes nothing.
//
// The wizard has no parent window and is opened modally with exec(); tests may show() it instead and
// press its buttons.
#pragma once

#include "ui/dialogs/fixed_size_dialog.h"

class AccountStore;
class PasswordVault;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class ChangePasswordWizard : public FixedSizeDialog {
  Q_OBJECT

 public:
  // Nothing given is owned; all must outlive the wizard.
  ChangePasswordWizard(PasswordVault& vault, AccountStore& store, Prompter& prompter);
  // Overwrites the typed passwords.
  ~ChangePasswordWizard() override;

  // True once the conversion has run ("单选框_第二步" is marked).
  bool converted() const;

  // The handler of "按钮_next".
  void next();

 private:
  void buildStepIndicators();
  void buildPages();
  void liveCheck();

  PasswordVault& vault_;
  AccountStore& store_;
  Prompter& prompter_;

  QRadioButton* stepOne_ = nullptr;
  QRadioButton* stepTwo_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QLineEdit* password1_ = nullptr;
  QLineEdit* password2_ = nullptr;
  QLabel* check_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
