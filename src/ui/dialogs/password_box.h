// PasswordBox: the modal box that asks for the master password.
//
// A caption, a multi-line prompt, one masked edit and the buttons "确认输入(&O)" (default, also Enter)
// and "取消(&C)". The edit is emptied every time the box is shown, so an earlier attempt never shows;
// what was typed is overwritten then and when the box goes (wiped_text.h).
// Its client area is 252 × 92 dialog units of 9-point "宋体": 378 × 138 pixels.
#pragma once

#include <optional>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class PasswordBox : public QDialog {
  Q_OBJECT

 public:
  PasswordBox();
  ~PasswordBox() override;

  // Sets the caption and the prompt ("\r\n" breaks lines) and empties the edit.
  void prepare(const QString& caption, const QString& prompt);

  // The text as typed when the box was confirmed (the empty text included), a copy the caller is to
  // overwrite (takeTypedSecret); nothing when it was cancelled by "取消(&C)", Esc or the close box,
  // or has not been answered.
  std::optional<QString> answer() const;

  // prepare, then run modally until answered.
  std::optional<QString> ask(const QString& caption, const QString& prompt);

  // The prompt after a wrong password, the same at the start-up's gate and when unlocking.
  static QString wrongPasswordPrompt();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* prompt_;
  QLineEdit* edit_;
  QPushButton* confirm_;
  QPushButton* cancel_;
};
