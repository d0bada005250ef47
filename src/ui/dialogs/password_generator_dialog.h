// PasswordGeneratorDialog: the small modal window "生成密码" that makes up a password for the account
// dialog's password box.
//
// A length (8 to 128, 20 at first), four classes of characters to draw from, the choice to leave out
// characters that look alike (0O1lI|), the password drawn under those rules and its strength in bits
// by the entropy formula. Every change of the rules draws a new password, and so does "重新生成(&R)".
// Enter or "确定" accepts it; "取消", Esc and the close box give nothing. The drawing itself is the
// store's generatePassword.
#pragma once

#include <QString>

#include "store/password_generator.h"
#include "ui/dialogs/fixed_size_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class PasswordGeneratorDialog : public FixedSizeDialog {
  Q_OBJECT

 public:
  // Opens with the default rules and a password drawn under them.
  explicit PasswordGeneratorDialog(QWidget* parent = nullptr);
  ~PasswordGeneratorDialog() override;

  // The password shown now; empty when no class is chosen (the OK button is greyed then) or the
  // system's random source failed.
  QString password() const;
  // The rules the controls show.
  PasswordRules rules() const;

  // Draws a new password under the rules shown and shows it with its strength.
  void regenerate();

 private:
  // Draws again when the controls show other rules than the shown password was drawn under: a spin
  // box reports its value again on Enter, which must accept the password shown, not a new one.
  void rulesChanged();

  PasswordRules drawnUnder_;
  QSpinBox* length_ = nullptr;
  QCheckBox* lower_ = nullptr;
  QCheckBox* upper_ = nullptr;
  QCheckBox* digits_ = nullptr;
  QCheckBox* symbols_ = nullptr;
  QCheckBox* avoidLookAlikes_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLabel* strength_ = nullptr;
  QPushButton* regenerate_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
