#include "ui/dialogs/account_dialog.h"

#include <cerrno>
#include <limits>

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <memory>

#include <QCoreApplication>
#include <QEventLoop>

#include "store/account_commands.h"
#include "store/account_store.h"
#include "store/folder_snapshot.h"
#include "store/record_rules.h"
#include "ui/dialogs/account_list_access.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/group_list_access.h"
#include "ui/dialogs/password_generator_dialog.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/protected_box.h"
#include "ui/dialogs/secret_clipboard.h"
#include "ui/dialogs/text_conversion.h"
#include "store/wiped_record.h"
#include "ui/dialogs/wiped_text.h"

namespace {

const QSize kOuterSize(369, 392);
QString saveHint() {
  return QCoreApplication::translate("AccountDialog", "提示：按 Ctrl+Enter 组合键即可保存");
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(place);
  return label;
}

QLabel* makeAsterisk(QWidget* parent, const char* name, int top) {
  QLabel* label = makeLabel(parent, name, QStringLiteral("*"), QRect(56, top, 10, 20));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(palette);
  return label;
}

template <typename Edit, typename... Made>
Edit* makeLine(QWidget* parent, const char* name, int top, Made... made) {
  auto* edit = new Edit(made..., parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setGeometry(72, top, 280, 20);
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QPoint place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(QRect(place, QSize(60, 23)));
  // Neither button is a default button: Enter in a one-line box must not save.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

AccountDialog::AccountDialog(AccountDialogMode mode, Prompter& prompter, AccountStore& store,
                             const GroupListAccess& groups, AccountListAccess& accounts, QWidget* parent)
    : FixedSizeDialog(kOuterSize, parent),
      mode_(mode),
      prompter_(prompter),
      store_(store),
      groups_(groups),
      accounts_(accounts),
      hotkey_([this] { runOkAction(); }) {
  buildControls();
  if (mode_ == AccountDialogMode::View) {
    setUpView();
  } else if (mode_ == AccountDialogMode::Edit) {
    setUpAddOrEdit(tr("编辑帐号"));
    loadRecord();
  } else {
    setUpAddOrEdit(tr("添加帐号"));
  }
}

AccountDialog::~AccountDialog() {
  // The boxes' texts are overwritten before Qt gives their memory back.
  for (ProtectedLineEdit* box : {id_, password_, email_}) {
    box->wipe();
  }
  info_->wipe();
}

void AccountDialog::buildControls() {
  setObjectName(QStringLiteral("帐号窗口"));

  notice_ = makeLabel(this, "标签_注意事项", tr("注意：带*号的项目必须填写，其余可选填"), QRect(8, 8, 248, 20));
  makeLabel(this, "标签5", tr("名称："), QRect(8, 32, 40, 20));
  makeAsterisk(this, "标签10", 32);
  name_ = makeLine<QLineEdit>(this, "编辑框_名称", 32);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("外形框1"));
  line->setGeometry(8, 62, 344, 2);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  makeLabel(this, "标签1", tr("帐号："), QRect(8, 72, 40, 20));
  makeAsterisk(this, "标签11", 72);
  id_ = makeLine<ProtectedLineEdit>(this, "编辑框_帐号", 72, SecretClipboard::Kind::Id);
  makeLabel(this, "标签3", tr("密码："), QRect(8, 96, 40, 20));
  makeAsterisk(this, "标签12", 96);
  password_ = makeLine<ProtectedLineEdit>(this, "编辑框_密码", 96, SecretClipboard::Kind::Password);
  makeLabel(this, "标签6", tr("邮箱："), QRect(8, 128, 40, 20));
  email_ = makeLine<ProtectedLineEdit>(this, "编辑框_邮箱", 128, SecretClipboard::Kind::Email);
  makeLabel(this, "标签2", tr("补充信息："), QRect(8, 160, 62, 20));

  info_ = new ProtectedTextEdit(SecretClipboard::Kind::Info, this);
  info_->setObjectName(QStringLiteral("编辑框_补充信息"));
  info_->setGeometry(72, 160, 280, 160);
  info_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  info_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  info_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  info_->setTabChangesFocus(true);

  hint_ = makeLabel(this, "标签_提示", QString(), QRect(8, 330, 232, 20));
  ok_ = makeButton(this, "按钮_确定", tr("确定"), QPoint(224, 329));
  cancel_ = makeButton(this, "按钮_取消", tr("取消"), QPoint(292, 329));

  setTabOrder(name_, id_);
  setTabOrder(id_, password_);
  setTabOrder(password_, email_);
  setTabOrder(email_, info_);
  setTabOrder(info_, ok_);
  setTabOrder(ok_, cancel_);
  name_->setFocus();

  connect(ok_, &QPushButton::clicked, this, &AccountDialog::runOkAction);
  connect(cancel_, &QPushButton::clicked, this, &AccountDialog::reject);
}

void AccountDialog::setUpAddOrEdit(const QString& title) {
  setWindowTitle(title);
  hint_->setText(saveHint());
  hotkeyId_ = hotkey_.registerCtrlEnter();
  // While the dialog has the focus Ctrl+Enter saves even without the system-wide key: when the key
  // is held, the X server hands the press to the grab instead, so it never saves twice.
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &AccountDialog::runOkAction);
  }
  setUpPasswordGenerator();
}

void AccountDialog::setUpPasswordGenerator() {
  generate_ = new QAction(tr("生成密码(&G)..."), this);
  generate_->setObjectName(QStringLiteral("菜单_生成密码"));
  generate_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  generate_->setShortcutContext(Qt::WindowShortcut);
  addAction(generate_);
  connect(generate_, &QAction::triggered, this, &AccountDialog::openPasswordGenerator);
  password_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(password_, &QLineEdit::customContextMenuRequested, this, &AccountDialog::showPasswordMenu);
}

void AccountDialog::showPasswordMenu(const QPoint& pos) {
  // The box's own menu (undo, cut, copy, paste…, copying through the secret clipboard) with the
  // generator below it.
  const std::unique_ptr<QMenu> menu(password_->createProtectedContextMenu());
  menu->setObjectName(QStringLiteral("右键菜单_密码"));
  menu->addSeparator();
  menu->addAction(generate_);
  menu->exec(password_->mapToGlobal(pos));
}

void AccountDialog::openPasswordGenerator() {
  if (generate_ == nullptr || generating_) {
    return;
  }
  generating_ = true;
  PasswordGeneratorDialog generator(this);
  if (generator.exec() == QDialog::Accepted && !generator.password().isEmpty()) {
    password_->setText(generator.password());
    password_->setCursorPosition(0);
    password_->setModified(true);
    password_->setFocus();
  }
  generating_ = false;
}

bool AccountDialog::hasTypedChanges() const {
  if (mode_ == AccountDialogMode::View) {
    return false;
  }
  for (const QLineEdit* edit : std::initializer_list<const QLineEdit*>{name_, id_, password_, email_}) {
    if (edit->isModified()) {
      return true;
    }
  }
  return info_->document()->isModified();
}

void AccountDialog::setUpView() {
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{name_, id_, password_, email_}) {
    edit->setReadOnly(true);
  }
  info_->setReadOnly(true);
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  notice_->setText(tr("提示：查看模式下，不能更改任何内容。"));
  cancel_->hide();
  ok_->move(cancel_->pos());
  setWindowTitle(tr("查看帐号"));
  hint_->setText(tr("提示：按 Esc 键即可快速关闭窗口"));
  loadRecord();
}

void AccountDialog::loadRecord() {
  store::WipedRecord read;
  const AccountRecord& record = read.record;
  const Outcome outcome =
      store::readRecord(store_, groups_.selectedGroupRow() + 1, accounts_.lowestSelectedAccountRow() + 1, read.record);
  // A row the file holds no record for (a gap in the numbering) shows empty boxes, as it shows in
  // the list; a file that cannot be read is said.
  if (!outcome && outcome.error != ENOENT) {
    showCommandFailure(prompter_, tr("帐号没有读出"), windowTitle(), outcome);
  }
  name_->setText(toQString(record.name));
  // Each box keeps the one copy of its text, which wipe() overwrites when the dialog goes.
  id_->setText(secretToQString(record.id));
  password_->setText(secretToQString(record.password));
  email_->setText(secretToQString(record.email));
  // The additional information is kept with CR LF line breaks, the form the data files have always
  // held; the box itself works with bare line feeds. Its document keeps a copy of its own.
  QString info = withLineFeeds(secretToQString(record.info));
  info_->setPlainText(info);
  overwrite(info);
  name_->setCursorPosition(0);
  id_->setCursorPosition(0);
  password_->setCursorPosition(0);
  email_->setCursorPosition(0);
}

void AccountDialog::runOkAction() {
  if (okRunning_ || generating_ || !isVisible()) {
    return;
  }
  okRunning_ = true;
  if (mode_ == AccountDialogMode::View) {
    accept();
  } else if (saveRecord()) {
    prompter_.messageBox(tr("数据已保存！"), windowTitle(), PromptIcon::Information, PromptButtons::Ok);
    accounts_.refillAccountList();
    accept();
  }
  okRunning_ = false;
}

// Checks the record by the rules of a typed record (record_rules.h) and writes it, all of it or
// nothing; false, with a warning shown and the stored data as it was, when it cannot be saved.
bool AccountDialog::saveRecord() {
  store::WipedRecord typed;
  AccountRecord& record = typed.record;
  QString info = withCrLf(info_->toPlainText());
  record = {toText(name_->text()), secretToText(id_->text()), secretToText(password_->text()),
            secretToText(email_->text()), secretToText(info)};
  overwrite(info);
  if (const store::RecordVerdict verdict = store::checkTypedRecord(record); !verdict.ok()) {
    prompter_.messageBox(refusal(verdict), windowTitle(), PromptIcon::Warning, PromptButtons::Ok);
    return false;
  }
  // Without a chosen group there is no file the record could go to; writing anyway would create a
  // stray group file or put the record into a group the user does not see.
  if (groups_.selectedGroupRow() < 0) {
    prompter_.messageBox(tr("请先选择一个分组，再保存帐号！"), windowTitle(), PromptIcon::Warning, PromptButtons::Ok);
    return false;
  }

  // The record is read back before the commit: a field the file could not hold as written is
  // refused, and a record with one field missing must not be stored at all.
  const int group = groups_.selectedGroupRow() + 1;
  const Outcome saved = mode_ == AccountDialogMode::Add
                            ? store::addAccount(store_, group, record)
                            : store::updateAccount(store_, group, accounts_.lowestSelectedAccountRow() + 1, record);
  if (!saved) {
    showCommandFailure(prompter_, tr("帐号没有保存"), windowTitle(), saved);
    return false;
  }
  return true;
}

QString AccountDialog::refusal(const store::RecordVerdict& verdict) {
  if (verdict.problem == store::RecordProblem::Missing) {
    return tr("名称、帐号、密码 三个项必须填写，不能为空！");
  }
  QString field;
  switch (verdict.field) {
    case store::RecordField::Name:
      field = tr("名称");
      break;
    case store::RecordField::Id:
      field = tr("帐号");
      break;
    case store::RecordField::Password:
      field = tr("密码");
      break;
    case store::RecordField::Email:
      field = tr("邮箱");
      break;
    case store::RecordField::Info:
    case store::RecordField::None:
      field = tr("补充信息");
      break;
  }
  return tr("“%1”一项中有无法保存的字符（名称中的换行，或空字符），请删去后再保存！").arg(field);
}

void AccountDialog::done(int result) {
  // The key goes back to the desktop as soon as the dialog closes, not only when it is destroyed.
  hotkey_.release();
  parking_ = Parking::None;
  FixedSizeDialog::done(result);
  emit parkingEnded();
}

int AccountDialog::run() {
  for (;;) {
    const int answer = exec();
    if (parking_ == Parking::None) {
      return answer;
    }
    if (parking_ == Parking::Parked) {
      QEventLoop wait;
      connect(this, &AccountDialog::parkingEnded, &wait, &QEventLoop::quit);
      wait.exec();
    }
    if (parking_ == Parking::None) {
      return result();  // ended while parked
    }
    parking_ = Parking::None;  // unparked: shown again by the next exec()
  }
}

void AccountDialog::park() {
  if (!isVisible()) {
    return;
  }
  parking_ = Parking::Parked;
  hotkey_.release();
  hide();  // ends exec(); run() waits
}

void AccountDialog::unpark() {
  if (parking_ != Parking::Parked) {
    return;
  }
  parking_ = Parking::Unparked;
  if (mode_ != AccountDialogMode::View) {
    hotkeyId_ = hotkey_.registerCtrlEnter();
  }
  emit parkingEnded();
}

void AccountDialog::keyPressEvent(QKeyEvent* event) {
  // Only view mode closes on Esc; in add and edit mode Esc must not throw away what was typed.
  if (event->key() == Qt::Key_Escape && mode_ != AccountDialogMode::View) {
    event->accept();
    return;
  }
  FixedSizeDialog::keyPressEvent(event);
}
