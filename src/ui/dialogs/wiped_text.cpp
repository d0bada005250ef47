#include "ui/dialogs/wiped_text.h"

#include <cstring>
#include <string>

#include <QLineEdit>

#include "platform/code_page.h"
#include "platform/memory_privacy.h"

void overwrite(QString& text) {
  // A literal's or raw data's characters have no room of their own (capacity 0) and are not written.
  if (text.isDetached() && text.capacity() > 0) {
    QString::DataPointer& data = text.data_ptr();
    char16_t* start = data.data() - data.freeSpaceAtBegin();
    const qsizetype room = data.freeSpaceAtBegin() + data.size + data.freeSpaceAtEnd();
    explicit_bzero(start, static_cast<std::size_t>(room) * sizeof(char16_t));
  }
  text.clear();
}

void overwrite(QByteArray& bytes) {
  if (bytes.isDetached() && bytes.capacity() > 0) {
    QByteArray::DataPointer& data = bytes.data_ptr();
    char* start = data.data() - data.freeSpaceAtBegin();
    explicit_bzero(start, static_cast<std::size_t>(data.freeSpaceAtBegin() + data.size + data.freeSpaceAtEnd()));
  }
  bytes.clear();
}

void wipeLineEdit(QLineEdit& edit) {
  // text() shares the edit's own buffer, which the edit then lets go of (with its undo history).
  QString held = edit.text();
  edit.setText(QString());
  overwrite(held);
}

QString secretToQString(const Text& text) {
  std::string utf8 = platform::toUtf8(text);
  QString shown = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  platform::wipe(utf8);
  return shown;
}

Text secretToText(const QString& typed) {
  QByteArray utf8 = typed.toUtf8();
  std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  overwrite(utf8);
  Text secret = platform::fromUtf8(bytes);
  platform::wipe(bytes);
  return secret;
}
