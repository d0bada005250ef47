#include "ui/dialogs/wiped_text.h"

#include <cstring>
#include <string>

#include <QLineEdit>

#include "platform/code_page.h"
#include "platform/memory_privacy.h"

void overwrite(QString& text) {
  if (text.isDetached() && text.capacity() > 0) {
    wipeInPlace(text);
  }
  text.clear();
}

void overwrite(QByteArray& bytes) {
  if (bytes.isDetached() && bytes.capacity() > 0) {
    const QByteArray::DataPointer& data = bytes.data_ptr();
    char* start = const_cast<char*>(data.data()) - data.freeSpaceAtBegin();
    explicit_bzero(start, static_cast<std::size_t>(data.freeSpaceAtBegin() + data.size + data.freeSpaceAtEnd()));
  }
  bytes.clear();
}

void wipeInPlace(const QString& text) {
  // Characters in read-only memory belong to no heap buffer: a literal's or raw data's QString has
  // no allocated room.
  if (text.capacity() == 0) {
    return;
  }
  const QString::DataPointer& data = text.data_ptr();
  char16_t* start = const_cast<char16_t*>(data.data()) - data.freeSpaceAtBegin();
  const qsizetype room = data.freeSpaceAtBegin() + data.size + data.freeSpaceAtEnd();
  explicit_bzero(start, static_cast<std::size_t>(room) * sizeof(char16_t));
}

void wipeLineEdit(QLineEdit& edit) {
  // text() shares the edit's own buffer.
  wipeInPlace(edit.text());
  edit.setText(QString());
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
