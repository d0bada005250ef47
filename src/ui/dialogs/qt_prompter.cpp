/*
 * Implements the running program's prompts with Qt boxes. messageBox builds a ProgramMessageBox on
 * the stack and gives it the program's 9-point font, the plain text with its line breaks
 * converted, and the icon. It then adds either a single 确定 button or 是 and 否. passwordBox runs a
 * fresh PasswordBox, whose destructor wipes its edit once the answer has been copied out.
 */
#include "ui/dialogs/qt_prompter.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "ui/dialogs/dialog_look.h"
#include "ui/dialogs/password_box.h"
#include "ui/dialogs/text_conversion.h"

namespace {

// A message box that, when it asks Yes or No, takes no other answer: Esc and the close box do
// nothing, as a question box without a Cancel button behaves.
class ProgramMessageBox : public QMessageBox {
 public:
  explicit ProgramMessageBox(bool buttonsOnly) : buttonsOnly_(buttonsOnly) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Only the Yes/No box swallows Esc; the 确定 box lets Esc through to its escape button.
    if (buttonsOnly_ && event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (buttonsOnly_) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }

 private:
  bool buttonsOnly_;
};

QMessageBox::Icon qtIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::Question:
      return QMessageBox::Question;
    case PromptIcon::Information:
      break;
  }
  // Reached for Information and for any value the switch does not list.
  return QMessageBox::Information;
}

}  // namespace

PromptAnswer QtPrompter::messageBox(const QString& text, const QString& caption, PromptIcon icon,
                                    PromptButtons buttons) {
  const bool yesNo = buttons != PromptButtons::Ok;
  ProgramMessageBox box(yesNo);
  box.setFont(programFont(9));
  box.setWindowTitle(caption);
  box.setTextFormat(Qt::PlainText);
  box.setText(withLineFeeds(text));
  box.setIcon(qtIcon(icon));
  if (!yesNo) {
    QPushButton* ok = box.addButton(tr("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Esc, Enter and the close box all end on 确定, and the answer is Ok however the box was closed.
    box.setEscapeButton(ok);
    box.exec();
    return PromptAnswer::Ok;
  }
  // Takes the close button off the title bar; closeEvent still refuses any other close request.
  box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
  QPushButton* yes = box.addButton(tr("是(&Y)"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(tr("否(&N)"), QMessageBox::NoRole);
  box.setDefaultButton(buttons == PromptButtons::YesNoDefaultNo ? no : yes);
  box.exec();
  // A box closed without a click (rejected by the lock) answers No.
  return box.clickedButton() == yes ? PromptAnswer::Yes : PromptAnswer::No;
}

std::optional<QString> QtPrompter::passwordBox(const QString& caption, const QString& prompt) {
  PasswordBox box;
  return box.ask(caption, prompt);
}
