/*
 * Builds the master-password box and hands back what was typed. prepare sets the texts and resets
 * the result, exec runs the box, and answer reads the edit only when the box was accepted. The
 * edit is wiped at prepare, at every show and in the destructor. answer returns a copy of its own,
 * so the box can overwrite its text without touching the caller's.
 */
#include "ui/dialogs/password_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialogs/dialog_look.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/dialogs/wiped_text.h"

namespace {

// Places in the client area, in pixels of the 9-point font (1.5 pixels per dialog unit).
const QSize kClientSize(378, 138);
const QRect kPromptPlace(11, 9, 356, 54);
const QRect kEditPlace(11, 68, 356, 22);
const QSize kButtonSize(90, 27);
const int kButtonTop = 100;
const int kButtonGap = 12;

}  // namespace

PasswordBox::PasswordBox() : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("密码输入框"));
  setFont(programFont(9));
  setFixedSize(kClientSize);

  prompt_ = new QLabel(this);
  prompt_->setObjectName(QStringLiteral("标签_提示"));
  prompt_->setGeometry(kPromptPlace);
  prompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  prompt_->setWordWrap(true);
  prompt_->setTextFormat(Qt::PlainText);

  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("编辑框_密码"));
  edit_->setGeometry(kEditPlace);
  maskWithAsterisks(*edit_);

  confirm_ = new QPushButton(tr("确认输入(&O)"), this);
  confirm_->setObjectName(QStringLiteral("按钮_确认输入"));
  cancel_ = new QPushButton(tr("取消(&C)"), this);
  cancel_->setObjectName(QStringLiteral("按钮_取消"));
  // Centres the two buttons with a gap between them: (378 − 2 × 90 − 12) / 2 = 93. So 确认输入 spans
  // 93 to 183 and 取消 spans 195 to 285, leaving 93 pixels on the right as well.
  const int left = (kClientSize.width() - 2 * kButtonSize.width() - kButtonGap) / 2;
  confirm_->setGeometry(QRect(QPoint(left, kButtonTop), kButtonSize));
  cancel_->setGeometry(QRect(QPoint(left + kButtonSize.width() + kButtonGap, kButtonTop), kButtonSize));
  confirm_->setDefault(true);

  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

PasswordBox::~PasswordBox() {
  wipeLineEdit(*edit_);
}

void PasswordBox::prepare(const QString& caption, const QString& prompt) {
  setWindowTitle(caption);
  prompt_->setText(withLineFeeds(prompt));
  wipeLineEdit(*edit_);
  // Resets any result left from an earlier run, so answer gives nothing until this run has been
  // confirmed.
  setResult(QDialog::Rejected);
}

std::optional<QString> PasswordBox::answer() const {
  if (result() != QDialog::Accepted) {
    return std::nullopt;
  }
  // A copy of its own, which the caller overwrites: the box overwrites its own when it goes.
  const QString typed = edit_->text();
  return QString(typed.constData(), typed.size());
}

std::optional<QString> PasswordBox::ask(const QString& caption, const QString& prompt) {
  prepare(caption, prompt);
  exec();
  return answer();
}

void PasswordBox::showEvent(QShowEvent* event) {
  // Emptied here as well as in prepare, so a box shown again without prepare still starts empty.
  wipeLineEdit(*edit_);
  edit_->setFocus();
  QDialog::showEvent(event);
}

QString PasswordBox::wrongPasswordPrompt() {
  return tr("密码错误！请重新输入。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
}
