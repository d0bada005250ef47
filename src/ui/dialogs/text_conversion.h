// The user interface's edge between Text (bytes in the program's code page) and QString: every text
// that goes from the store to a widget, or from a widget to the store, passes through these two.
// File and folder names are the exception: they are bytes as the file system spells them (UTF-8),
// never code-page text, and cross the edge through their own two functions.
//
// Beside them, the way of line breaks across the edge: the data files and the program's messages
// break lines with "\r\n", while Qt's widgets work with bare "\n". Both directions are the store's
// one conversion (store/line_breaks.h), run on the UTF-8 of the QString, in which a CR or LF byte is
// always that character.
#pragma once

#include <QFile>
#include <QString>

#include "platform/code_page.h"
#include "platform/text.h"
#include "store/line_breaks.h"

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

// `text` with every line break a bare "\n", as a widget shows it: store/line_breaks.h's conversion,
// the one the exports use ("\r\n", and the "\r"s right before a "\n", make one break; a "\r" no "\n"
// follows stays as it is).
inline QString withLineFeeds(const QString& text) {
  return QString::fromStdString(store::withLfBreaks(text.toStdString()));
}

// `text` with every line break "\r\n", as the data files hold it (store/line_breaks.h).
inline QString withCrLf(const QString& text) {
  return QString::fromStdString(store::withCrlfBreaks(text.toStdString()));
}
