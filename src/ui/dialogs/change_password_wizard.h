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
// Beyond the design: on a new folder (store::isNewFolder: no master password yet, no group), where no
// older copy can be sharing it, step 1 also offers "选择框_封存", checked, under the live check;
// a non-empty password is then set by sealing the folder under it (store::sealFolder), as one change.
// A sealed folder must keep a password: two empty entries are refused there with a warning.
//
// The wizard has no parent window and is opened modally with exec(); tests may show() it instead and
// press its buttons.
#pragma once

#include "ui/dialogs/fixed_size_dialog.h"

class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace store {
class DataFolder;
}

class ChangePasswordWizard : public FixedSizeDialog {
  Q_OBJECT

 public:
  // Nothing given is owned; all must outlive the wizard. Whether sealing is offered is decided here.
  ChangePasswordWizard(store::DataFolder& folder, Prompter& prompter);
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

  store::DataFolder& folder_;
  Prompter& prompter_;

  QRadioButton* stepOne_ = nullptr;
  QRadioButton* stepTwo_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QLineEdit* password1_ = nullptr;
  QLineEdit* password2_ = nullptr;
  QLabel* check_ = nullptr;
  QCheckBox* seal_ = nullptr;  // only on a new folder
  QLabel* status_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
