// Where the account dialog's protected boxes copy to, and the copy commands of view mode: the keys
// Ctrl+B and Ctrl+C and the pop-up menu "右键菜单_查看" of the identifier and password boxes and of the
// dialog.
#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/protected_box.h"
#include "ui/dialogs/secret_clipboard.h"

namespace {

bool holdsSelection(const QObject* box) {
  if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
    return line->hasSelectedText();
  }
  if (const auto* text = qobject_cast<const QPlainTextEdit*>(box)) {
    return text->textCursor().hasSelection();
  }
  return false;
}

// Ctrl+C in a box with a selection copies the selection (a protected box through the secret
// clipboard), read-only or not; without a selection there is nothing for the box to copy, and the key
// goes on to the dialog's copy-password command instead. A dialog that is shown gives its first box
// the focus as the Tab key would, which selects the box's whole text: that selection is taken away
// again, so that Ctrl+C right after opening copies the password.
class CopyKeyFilter : public QObject {
 public:
  CopyKeyFilter(QLineEdit& firstBox, QObject* parent) : QObject(parent), firstBox_(firstBox) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      // Accepted, the key goes to the box; ignored, to the dialog's command.
      event->setAccepted(holdsSelection(watched));
      return true;
    }
    if (event->type() == QEvent::Show && watched == parent()) {
      // Queued: the dialog gives the focus only after this filter has seen the event.
      QMetaObject::invokeMethod(&firstBox_, &QLineEdit::deselect, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QLineEdit& firstBox_;
};

}  // namespace

void AccountDialog::offerCopies(SecretClipboard& clipboard) {
  for (ProtectedLineEdit* box : {id_, password_, email_}) {
    box->copyTo(&clipboard);
  }
  info_->copyTo(&clipboard);
  if (mode_ != AccountDialogMode::View) {
    return;
  }
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("右键菜单_查看"));
  const struct {
    const char* caption;
    const char* objectName;
    Qt::Key key;
    QLineEdit* box;
    SecretClipboard::Kind kind;
  } commands[] = {
      {QT_TRANSLATE_NOOP("AccountDialog", "复制帐号(&B)"), "右键菜单_查看_复制帐号", Qt::Key_B, id_,
       SecretClipboard::Kind::Id},
      {QT_TRANSLATE_NOOP("AccountDialog", "复制密码(&C)"), "右键菜单_查看_复制密码", Qt::Key_C, password_,
       SecretClipboard::Kind::Password},
  };
  for (const auto& command : commands) {
    auto* action = new QAction(tr(command.caption), this);
    action->setObjectName(QString::fromUtf8(command.objectName));
    action->setShortcut(QKeySequence(Qt::CTRL | command.key));
    action->setShortcutContext(Qt::WindowShortcut);
    // Added to the dialog as well, whose keys then reach it whichever control has the focus.
    addAction(action);
    menu->addAction(action);
    QLineEdit* box = command.box;
    const SecretClipboard::Kind kind = command.kind;
    connect(action, &QAction::triggered, this,
            [&clipboard, box, kind] { copySecretAt(*box, clipboard, box->text(), kind); });
  }

  auto* filter = new CopyKeyFilter(*name_, this);
  for (QWidget* box : std::initializer_list<QWidget*>{this, name_, id_, password_, email_, info_}) {
    box->installEventFilter(filter);
  }
  for (QWidget* target : std::initializer_list<QWidget*>{this, id_, password_}) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this, [menu] { menu->exec(QCursor::pos()); });
  }
}
