/*
 * Builds the password generator window and keeps the shown password in step with its controls.
 * Every control starts from a default-constructed PasswordRules. A change of the spin box or of a
 * check box goes through rulesChanged, which draws again only when the rules read back by rules()
 * differ from drawnUnder_, the rules of the last draw. regenerate reads the rules, draws through
 * generatePassword and shows the result. It then wipes its working Text and sets the OK button and
 * the strength line from what came out.
 */
#include "ui/dialogs/password_generator_dialog.h"

#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/memory_privacy.h"
#include "ui/dialogs/text_conversion.h"

namespace {

const QSize kOuterSize(336, 256);

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(place);
  return label;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(place);
  return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(place);
  // Not auto-default, so a focused 重新生成 or 取消 never takes Enter; Enter always goes to the default
  // 确定.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PasswordGeneratorDialog::PasswordGeneratorDialog(QWidget* parent) : FixedSizeDialog(kOuterSize, parent) {
  setObjectName(QStringLiteral("生成密码窗口"));
  setWindowTitle(tr("生成密码"));
  // Read only for the starting values; from here on the controls hold the rules.
  const PasswordRules defaults;

  makeLabel(this, "标签_长度", tr("长度："), QRect(8, 10, 40, 20));
  length_ = new QSpinBox(this);
  length_->setObjectName(QStringLiteral("调节器_长度"));
  length_->setGeometry(52, 10, 60, 20);
  length_->setRange(PasswordRules::minimumLength, PasswordRules::maximumLength);
  length_->setValue(defaults.length);
  makeLabel(this, "标签_长度范围", tr("（8 至 128 个字符）"), QRect(120, 10, 180, 20));

  lower_ = makeCheckBox(this, "选择框_小写字母", tr("小写字母 a-z"), QRect(8, 38, 150, 20));
  upper_ = makeCheckBox(this, "选择框_大写字母", tr("大写字母 A-Z"), QRect(164, 38, 150, 20));
  digits_ = makeCheckBox(this, "选择框_数字", tr("数字 0-9"), QRect(8, 62, 150, 20));
  // A doubled & shows one literal & instead of marking a shortcut key.
  symbols_ = makeCheckBox(this, "选择框_符号", tr("符号 !#$%&&*@…"), QRect(164, 62, 150, 20));
  avoidLookAlikes_ = makeCheckBox(this, "选择框_排除易混字符", tr("排除容易看错的字符 0O1lI|"), QRect(8, 86, 300, 20));
  // Set before the signals are connected below, so setting them draws nothing. The first draw is
  // the explicit regenerate at the end of the constructor.
  lower_->setChecked(defaults.lower);
  upper_->setChecked(defaults.upper);
  digits_->setChecked(defaults.digits);
  symbols_->setChecked(defaults.symbols);
  avoidLookAlikes_->setChecked(defaults.avoidLookAlikes);

  makeLabel(this, "标签_生成的密码", tr("密码："), QRect(8, 116, 40, 20));
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("编辑框_生成的密码"));
  password_->setGeometry(52, 116, 260, 20);
  password_->setReadOnly(true);
  // Leaves room for the longest length the spin box allows.
  password_->setMaxLength(PasswordRules::maximumLength);
  strength_ = makeLabel(this, "标签_强度", QString(), QRect(52, 140, 260, 20));
  makeLabel(this, "标签_强度说明", tr("按熵公式 长度 × log2(可选字符数) 估算"), QRect(52, 160, 260, 20));

  regenerate_ = makeButton(this, "按钮_重新生成", tr("重新生成(&R)"), QRect(8, 190, 84, 23));
  ok_ = makeButton(this, "按钮_确定", tr("确定"), QRect(184, 190, 60, 23));
  cancel_ = makeButton(this, "按钮_取消", tr("取消"), QRect(252, 190, 60, 23));
  // Enter anywhere in the window takes the password shown.
  ok_->setDefault(true);

  connect(length_, &QSpinBox::valueChanged, this, &PasswordGeneratorDialog::rulesChanged);
  for (QCheckBox* box : {lower_, upper_, digits_, symbols_, avoidLookAlikes_}) {
    connect(box, &QCheckBox::toggled, this, &PasswordGeneratorDialog::rulesChanged);
  }
  connect(regenerate_, &QPushButton::clicked, this, &PasswordGeneratorDialog::regenerate);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // Comes last because it writes to password_, strength_ and ok_, and all of them exist only by
  // now.
  regenerate();
  length_->setFocus();
}

PasswordGeneratorDialog::~PasswordGeneratorDialog() = default;

PasswordRules PasswordGeneratorDialog::rules() const {
  PasswordRules rules;
  rules.length = length_->value();
  rules.lower = lower_->isChecked();
  rules.upper = upper_->isChecked();
  rules.digits = digits_->isChecked();
  rules.symbols = symbols_->isChecked();
  rules.avoidLookAlikes = avoidLookAlikes_->isChecked();
  return rules;
}

QString PasswordGeneratorDialog::password() const {
  return password_->text();
}

void PasswordGeneratorDialog::rulesChanged() {
  if (rules() != drawnUnder_) {
    regenerate();
  }
}

void PasswordGeneratorDialog::regenerate() {
  const PasswordRules chosen = rules();
  // Recorded before drawing, so a failed draw also counts as drawn under these rules. Re-reporting
  // the same rules does not retry it; only 重新生成 does.
  drawnUnder_ = chosen;
  Text drawn;
  const Outcome made = generatePassword(chosen, drawn);
  password_->setText(made ? toQString(drawn) : QString());
  // From here on the drawn text lives only in the edit; the working buffer is overwritten at once.
  platform::wipe(drawn);
  password_->setCursorPosition(0);
  ok_->setEnabled(!password_->text().isEmpty());
  // An empty alphabet is checked first. With a non-empty alphabet, an empty edit can only come
  // from a draw that did not succeed.
  if (passwordAlphabet(chosen).empty()) {
    strength_->setText(tr("请至少选择一种字符。"));
  } else if (password_->text().isEmpty()) {
    strength_->setText(tr("无法取得系统的随机数，不能生成密码。"));
  } else {
    // Rounded down, so 131.9 bits shows as 约 131 位.
    const int bits = static_cast<int>(std::floor(passwordStrengthBits(chosen)));
    strength_->setText(tr("强度：约 %1 位").arg(bits));
  }
}
