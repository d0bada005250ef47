// Test texts in both forms: QString, as the widgets show them, and Text, the bytes in the program's
// code page (GB18030) that the store and the data files hold. They convert through the code page
// directly and not through the user interface's own conversion (ui/dialogs/text_conversion.h), so
// that the tests check that one instead of relying on it.
#pragma once

#include <QString>

#include "platform/code_page.h"
#include "platform/text.h"

// `text` in the program's code page.
inline Text gbk(const QString& text) {
  return platform::fromUtf8(text.toStdString());
}

// Bytes in the program's code page as a QString.
inline QString utf(const Text& text) {
  return QString::fromStdString(platform::toUtf8(text));
}
