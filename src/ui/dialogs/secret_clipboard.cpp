#include "ui/dialogs/secret_clipboard.h"

#include <algorithm>
#include <utility>

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>

#include "ui/dialogs/wiped_text.h"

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
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
      if (armed_ && holdsText(mode)) {
        clipboard->clear(mode);
      }
    }
  }
  dropOffered();
}

QByteArray SecretClipboard::fingerprint(const QString& text) const {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(key_);
  QByteArray utf8 = text.toUtf8();
  hash.addData(utf8);
  overwrite(utf8);
  return hash.result();
}

bool SecretClipboard::holdsText(QClipboard::Mode mode) const {
  const QClipboard* clipboard = systemClipboard();
  if (clipboard == nullptr || (mode == QClipboard::Selection && !clipboard->supportsSelection())) {
    return false;
  }
  const QMimeData* data = clipboard->mimeData(mode);
  if (data == nullptr || !data->hasText()) {
    return false;
  }
  // Our own offer shares its text with offeredText_: only another program's text is overwritten.
  QString text = data->text();
  const bool same = fingerprint(text) == fingerprint_;
  overwrite(text);
  return same;
}

void SecretClipboard::dropOffered() {
  // Overwritten once the clipboard has deleted the data that shared it.
  overwrite(offeredText_);
}

void SecretClipboard::copy(const QString& text, Kind kind) {
  QClipboard* clipboard = systemClipboard();
  if (clipboard == nullptr) {
    return;
  }
  auto* data = new QMimeData;
  // A copy of its own, which nothing else shares: overwriting it later touches no box's text.
  QString own(text.constData(), text.size());
  data->setText(own);
  data->setData(QString::fromLatin1(kPasswordManagerHint), QByteArray(kPasswordManagerSecret));
  // Known as this copy before the clipboard takes it, since taking it already reports a change.
  kind_ = kind;
  QString previousText = std::exchange(offeredText_, own);
  offered_ = data;
  key_ = QByteArray(32, '\0');
  for (char& byte : key_) {
    byte = static_cast<char>(QRandomGenerator::system()->generate() & 0xFF);
  }
  fingerprint_ = fingerprint(text);
  armed_ = true;
  holding_ = true;
  sinceCopy_.start();
  clipboard->setMimeData(data, QClipboard::Clipboard);
  // The clipboard has deleted the previous offer (if it still held it): its text goes too.
  overwrite(previousText);
  if (keep_.count() > 0) {
    expiry_.start(keep_);
  } else {
    expiry_.stop();
  }
  emit copied();
}

bool SecretClipboard::holdsCopy() const {
  if (!armed_) {
    return false;
  }
  const QClipboard* clipboard = systemClipboard();
  // Our own offer needs no look at its text; anyone else's is known by its text.
  return (clipboard != nullptr && !offered_.isNull() &&
          clipboard->mimeData(QClipboard::Clipboard) == offered_.data()) ||
         holdsText(QClipboard::Clipboard);
}

void SecretClipboard::clearCopy() {
  if (armed_) {
    for (const QClipboard::Mode mode : {QClipboard::Selection, QClipboard::Clipboard}) {
      if ((mode == QClipboard::Clipboard && holdsCopy()) || (mode == QClipboard::Selection && holdsText(mode))) {
        systemClipboard()->clear(mode);
      }
    }
    armed_ = false;
    expiry_.stop();
    dropOffered();
  }
  // Emptying it has told already, unless the clipboard held another copy by then.
  if (holding_) {
    holding_ = false;
    emit gone();
  }
}

void SecretClipboard::clipboardChanged() {
  if (holding_ && !holdsCopy()) {
    holding_ = false;
    // The copy's time still runs: the text may stay elsewhere (PRIMARY, a keeper) until then. This
    // program's own copy goes once the clipboard has deleted its offer.
    if (offered_.isNull()) {
      overwrite(offeredText_);
    }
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
  QString what;
  switch (kind_) {
    case Kind::Id:
      what = tr("帐号");
      break;
    case Kind::Password:
      what = tr("密码");
      break;
    case Kind::Email:
      what = tr("邮箱");
      break;
    case Kind::Info:
      what = tr("补充信息");
      break;
  }
  if (keep_.count() == 0) {
    return tr("%1已复制").arg(what);
  }
  const long long seconds = (remaining().count() + 999) / 1000;
  return tr("%1已复制，%2 秒后从剪贴板清除").arg(what).arg(seconds);
}
