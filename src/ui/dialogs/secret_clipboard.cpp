#include "ui/dialogs/secret_clipboard.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* systemClipboard() {
  return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

SecretClipboard::SecretClipboard(std::chrono::milliseconds keep, QObject* parent)
    : QObject(parent), keep_(std::max(keep, std::chrono::milliseconds(0))) {
  expiry_.setSingleShot(true);
  // Never early: a coarse timer may fire a twentieth of its time before it is due.
  expiry_.setTimerType(Qt::PreciseTimer);
  connect(&expiry_, &QTimer::timeout, this, &SecretClipboard::clearCopy);
  if (QClipboard* clipboard = systemClipboard()) {
    connect(clipboard, &QClipboard::dataChanged, this, &SecretClipboard::clipboardChanged);
  }
}

SecretClipboard::~SecretClipboard() {
  // The program is ending: a copy still on the clipboard goes now. Nobody is told any more.
  QClipboard* clipboard = systemClipboard();
  if (clipboard != nullptr) {
    disconnect(clipboard, nullptr, this, nullptr);
    if (holdsCopy()) {
      clipboard->clear(QClipboard::Clipboard);
    }
  }
}

void SecretClipboard::copy(const QString& text, Kind kind) {
  QClipboard* clipboard = systemClipboard();
  if (clipboard == nullptr) {
    return;
  }
  auto* data = new QMimeData;
  data->setText(text);
  data->setData(QString::fromLatin1(kPasswordManagerHint), QByteArray(kPasswordManagerSecret));
  // Known as this copy before the clipboard takes it, since taking it already reports a change.
  kind_ = kind;
  offered_ = data;
  holding_ = true;
  sinceCopy_.start();
  clipboard->setMimeData(data, QClipboard::Clipboard);
  if (keep_.count() > 0) {
    expiry_.start(keep_);
  } else {
    expiry_.stop();
  }
  emit copied();
}

bool SecretClipboard::holdsCopy() const {
  const QClipboard* clipboard = systemClipboard();
  // Another program's copy deletes ours; a later copy of this program's own replaces it.
  return holding_ && clipboard != nullptr && !offered_.isNull() &&
         clipboard->mimeData(QClipboard::Clipboard) == offered_.data();
}

void SecretClipboard::clearCopy() {
  if (holdsCopy()) {
    systemClipboard()->clear(QClipboard::Clipboard);
  }
  // Emptying it has told already, unless the clipboard held another copy by then.
  if (holding_) {
    holding_ = false;
    expiry_.stop();
    emit gone();
  }
}

void SecretClipboard::clipboardChanged() {
  if (holding_ && !holdsCopy()) {
    holding_ = false;
    expiry_.stop();
    emit gone();
  }
}

std::chrono::milliseconds SecretClipboard::remaining() const {
  if (!holding_ || keep_.count() == 0) {
    return std::chrono::milliseconds(0);
  }
  return std::max(keep_ - std::chrono::milliseconds(sinceCopy_.elapsed()), std::chrono::milliseconds(0));
}

QString SecretClipboard::notice() const {
  if (!holding_) {
    return QString();
  }
  const QString what = kind_ == Kind::Id ? tr("帐号") : tr("密码");
  if (keep_.count() == 0) {
    return tr("%1已复制").arg(what);
  }
  const long long seconds = (remaining().count() + 999) / 1000;
  return tr("%1已复制，%2 秒后从剪贴板清除").arg(what).arg(seconds);
}
