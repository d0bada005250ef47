// The user interface's edge between Text (bytes in the program's code page) and QString: every text
// that goes from the store to a widget, or from a widget to the store, passes through these two.
#pragma once

#include <QString>

#include "platform/code_page.h"
#include "platform/text.h"

inline QString toQString(const Text& text) {
  return QString::fromStdString(platform::toUtf8(text));
}

inline Text toText(const QString& text) {
  return platform::fromUtf8(text.toStdString());
}
