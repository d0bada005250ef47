// The user interface's edge between Text (bytes in the program's code page) and QString: every text
// that goes from the store to a widget, or from a widget to the store, passes through these two.
// File and folder names are the exception: they are bytes as the file system spells them (UTF-8),
// never code-page text, and cross the edge through their own two functions.
//
// Beside them, the user interface's conversion of line breaks: the data files and the program's
// messages break lines with "\r\n", while Qt's widgets work with bare "\n". (The exchange files have
// their own, in exchange/text_forms.h.)
#pragma once

#include <QFile>
#include <QString>

#include "platform/code_page.h"
#include "platform/text.h"

inline QString toQString(const Text& text) {
  return QString::fromStdString(platform::toUtf8(text));
}

inline Text toText(const QString& text) {
  return platform::fromUtf8(text.toStdString());
}

// A file or folder name as the file system holds it, for showing.
inline QString fileNameToQString(const Text& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

// A name chosen in a widget (a file dialog's) as the file system spells it, for opening.
inline Text toFileName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

// `text` with every "\r\n" made "\n", as a widget shows it. A lone "\r" stays as it is.
inline QString withLineFeeds(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// `text` with every "\n" made "\r\n", as the data files hold it.
inline QString withCrLf(QString text) {
  return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}
