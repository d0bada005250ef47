#include "ui/dialogs/change_password_wizard.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "platform/memory_privacy.h"
#include "store/data_folder.h"
#include "store/rekey.h"
#include "store/seal_commands.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/dialog_look.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/dialogs/wiped_text.h"
#include "vault/password_vault.h"

namespace {

const QSize kOuterSize(283, 251);
const QColor kGrey(128, 128, 128);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

void setTextColour(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, colour);
  widget.setPalette(palette);
}

// A white panel with a grey frame, filling one page of the page container.
QFrame* whitePanel(QWidget* page, const QString& name) {
  auto* panel = new QFrame(page);
  panel->setObjectName(name);
  panel->setGeometry(0, 0, 260, 136);
  panel->setFrameStyle(QFrame::Box | QFrame::Plain);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, kGrey);  // the frame's colour
  panel->setPalette(palette);
  return panel;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& place, Qt::Alignment align,
              const QColor& colour) {
  auto* result = new QLabel(text, parent);
  result->setObjectName(name);
  result->setGeometry(place);
  result->setAlignment(align);
  setTextColour(*result, colour);
  return result;
}

QLineEdit* passwordEdit(QWidget* parent, const QString& name, const QRect& place) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(place);
  maskWithAsterisks(*edit);
  return edit;
}

}  // namespace

ChangePasswordWizard::ChangePasswordWizard(store::DataFolder& folder, Prompter& prompter)
    : FixedSizeDialog(kOuterSize), folder_(folder), prompter_(prompter) {
  setObjectName(QStringLiteral("修改密码向导"));
  // Without a title the window manager shows the program's name, which says nothing of the window.
  setWindowTitle(tr("修改密码"));

  buildStepIndicators();
  buildPages();

  next_ = new QPushButton(tr("下一步(&N)"), this);
  next_->setObjectName(QStringLiteral("按钮_next"));
  next_->setGeometry(112, 184, 74, 23);
  next_->setDefault(true);
  cancel_ = new QPushButton(tr("取消(&C)"), this);
  cancel_->setObjectName(QStringLiteral("按钮_cancel"));
  cancel_->setGeometry(194, 184, 74, 23);
  cancel_->setAutoDefault(false);
  setTabOrder(password1_, password2_);
  setTabOrder(password2_, seal_ != nullptr ? static_cast<QWidget*>(seal_) : next_);
  if (seal_ != nullptr) {
    setTabOrder(seal_, next_);
  }
  setTabOrder(next_, cancel_);

  connect(next_, &QPushButton::clicked, this, &ChangePasswordWizard::next);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(password1_, &QLineEdit::textChanged, this, &ChangePasswordWizard::liveCheck);
  connect(password2_, &QLineEdit::textChanged, this, &ChangePasswordWizard::liveCheck);
  password1_->setFocus();
}

void ChangePasswordWizard::buildStepIndicators() {
  stepOne_ = new QRadioButton(tr("第一步：设置密码"), this);
  stepOne_->setObjectName(QStringLiteral("单选框_第一步"));
  stepOne_->setGeometry(8, 8, 128, 20);
  stepTwo_ = new QRadioButton(tr("第二步：转换数据"), this);
  stepTwo_->setObjectName(QStringLiteral("单选框_第二步"));
  stepTwo_->setGeometry(144, 8, 128, 20);
  for (QRadioButton* step : {stepOne_, stepTwo_}) {
    step->setAutoExclusive(false);
    step->setFocusPolicy(Qt::NoFocus);
  }
  stepOne_->setChecked(true);

  // A clear label without text over both indicators takes their clicks, so only the wizard's steps
  // mark them.
  auto* mask = new QLabel(this);
  mask->setObjectName(QStringLiteral("透明标签_遮罩"));
  mask->setGeometry(0, 0, 320, 28);
  mask->raise();

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("外形框1"));
  line->setGeometry(0, 32, 416, 2);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, Qt::black);
  line->setPalette(palette);
}

void ChangePasswordWizard::buildPages() {
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("选择夹1"));
  pages_->setGeometry(8, 40, 260, 152);
  auto* first = new QWidget;
  auto* second = new QWidget;
  first->setObjectName(QStringLiteral("1"));
  second->setObjectName(QStringLiteral("2"));
  pages_->addWidget(first);
  pages_->addWidget(second);

  QFrame* entry = whitePanel(first, QStringLiteral("外形框2"));
  label(entry, QStringLiteral("标签1"), tr("新密码："), QRect(21, 8, 80, 20), Qt::AlignRight | Qt::AlignVCenter,
        Qt::black);
  password1_ = passwordEdit(entry, QStringLiteral("编辑框_密码1"), QRect(104, 8, 144, 20));
  label(entry, QStringLiteral("标签2"), tr("再次输入密码："), QRect(8, 40, 93, 20), Qt::AlignRight | Qt::AlignVCenter,
        Qt::black);
  password2_ = passwordEdit(entry, QStringLiteral("编辑框_密码2"), QRect(104, 40, 144, 20));
  check_ =
      label(entry, QStringLiteral("标签_检测"), tr("为空则清除密码"), QRect(10, 72, 240, 20), Qt::AlignCenter, kGrey);
  // In the panel's free space under the live check.
  if (store::isNewFolder(folder_)) {
    seal_ = new QCheckBox(tr("封存数据文件夹（推荐）"), entry);
    seal_->setObjectName(QStringLiteral("选择框_封存"));
    seal_->setGeometry(10, 104, 240, 20);
    seal_->setChecked(true);
    setTextColour(*seal_, Qt::black);
  }

  QFrame* progress = whitePanel(second, QStringLiteral("外形框3"));
  status_ = label(progress, QStringLiteral("标签_状态"), tr("密码已改变，正在转换数据，请稍等。"),
                  QRect(5, 5, 250, 126), Qt::AlignCenter, Qt::black);
  status_->setWordWrap(true);

  // The container is exactly as tall as its pages.
  pages_->resize(pages_->width(), progress->height());
  pages_->setCurrentIndex(0);
}

ChangePasswordWizard::~ChangePasswordWizard() {
  wipeLineEdit(*password1_);
  wipeLineEdit(*password2_);
}

bool ChangePasswordWizard::converted() const {
  return stepTwo_->isChecked();
}

void ChangePasswordWizard::liveCheck() {
  if (password1_->text() == password2_->text()) {
    setTextColour(*check_, kGreen);
    check_->setText(tr("输入正确：两次密码输入一致"));
  } else {
    setTextColour(*check_, kRed);
    check_->setText(tr("输入错误：两次密码输入不一致"));
  }
}

void ChangePasswordWizard::next() {
  if (converted()) {
    accept();
    return;
  }
  // A typo in either box would otherwise become a password nobody knows, locking every record away.
  if (password1_->text() != password2_->text()) {
    prompter_.messageBox(tr("两次输入的密码不一致，请重新输入。"), tr("修改密码"), PromptIcon::Warning,
                         PromptButtons::Ok);
    return;
  }
  // Nothing opens a sealed folder without a password.
  if (password2_->text().isEmpty() && folder_.isSealed()) {
    prompter_.messageBox(tr("封存的数据文件夹必须有密码，密码不能清除。\r\n\r\n"
                            "要清除密码，请先用“程序 › 解除封存…”解除封存。"),
                         tr("修改密码"), PromptIcon::Warning, PromptButtons::Ok);
    return;
  }
  // Two empty boxes and one Enter would otherwise make every record readable by whoever opens the
  // folder: clearing a password that is set is done only when the user says so.
  if (password2_->text().isEmpty() && !folder_.vault().masterPassword().empty() &&
      prompter_.messageBox(tr("确实要清除密码吗？\r\n\r\n清除后，打开Quorvel不再需要密码，"
                              "任何能使用这台电脑或拿到数据文件夹的人都能看到全部帐号。"),
                           tr("清除密码"), PromptIcon::Question, PromptButtons::YesNoDefaultNo) != PromptAnswer::Yes) {
    return;
  }
  stepOne_->setChecked(false);
  stepTwo_->setChecked(true);
  pages_->setCurrentIndex(1);
  next_->setEnabled(false);
  cancel_->setEnabled(false);
  next_->setText(tr("完成(&F)"));

  Text password = secretToText(password2_->text());
  // The empty password cannot seal: it is set as ever.
  const bool seal = seal_ != nullptr && seal_->isChecked() && !password.empty();
  const Outcome converted =
      seal ? store::sealFolder(folder_, password) : store::changePassword(folder_.vault(), folder_.store(), password);
  platform::wipe(password);

  // A conversion that did not reach the disk left every record and the verifier under the old
  // password, and the vault holds the old one again: the wizard must not say it is done.
  const QString done = seal ? tr("数据转换完毕！数据文件夹已封存。") : tr("数据转换完毕！");
  status_->setText(converted ? done : tr("数据转换失败，密码没有改变：") + describe(converted));
  next_->setEnabled(true);
}
