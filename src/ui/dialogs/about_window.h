// AboutWindow: the window of Help › "关于 Quorvel(&A)": the program's name, version, build date, author,
// contact and web site, in one borderless edit box that reads like text printed on the window, and
// over its two last, empty lines whether the data folder the program uses is sealed, and that folder.
//
// The text can be changed by the user, but every showing starts from the fixed text again. It has no
// parent window and is opened modally; Esc or the close box closes it.
#pragma once

#include "ui/dialogs/fixed_size_dialog.h"

class QLabel;
class QPlainTextEdit;

class AboutWindow : public FixedSizeDialog {
  Q_OBJECT

 public:
  // `dataFolder` is shown as "数据文件夹：" and the folder, and above it whether that folder is
  // `sealed`; nothing of either is shown for an empty folder.
  explicit AboutWindow(const QString& dataFolder = QString(), bool sealed = false);

  // The fixed text, its lines separated by "\n".
  static QString fixedText();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* text_;
  QLabel* dataFolder_;
  QLabel* sealed_;
};
