// Overwriting the characters of secrets the windows hold as QString or QByteArray (a typed password,
// a deciphered field shown in a box, a copy for the clipboard) before the memory goes back to the
// heap, and the conversions of a secret between the code page and QString that overwrite their own
// intermediate copies (the UTF-8 between the two).
//
// Qt's implicit sharing decides what can be overwritten: a text shared by several QStrings has one
// buffer. overwrite() writes only to a buffer its QString holds alone (writing through a shared one
// would make a private copy first); wipeInPlace() writes to the buffer whoever shares it, for the
// moment every sharer is done with the text (a box about to be emptied, a copy that left the
// clipboard).
#pragma once

#include <QByteArray>
#include <QString>

class QLineEdit;

#include "platform/text.h"

// Overwrites the characters of `text` when it is their only holder, then lets go of them (a shared
// text is only let go of). `text` is empty afterwards.
void overwrite(QString& text);
void overwrite(QByteArray& bytes);

// Overwrites with zeros, in place, the whole buffer `text` points into, its unused room included:
// every QString that shares it reads zeros from then on, and keeps its length. Nothing for
// characters the program cannot write (a literal, raw data).
void wipeInPlace(const QString& text);

// Overwrites in place the text `edit` holds (wipeInPlace), then empties it.
void wipeLineEdit(QLineEdit& edit);

// A deciphered field for a box: as toQString (text_conversion.h), the UTF-8 between the two
// overwritten.
QString secretToQString(const Text& text);
// A typed secret for the store: as toText, the UTF-8 between the two overwritten. `typed` stays.
Text secretToText(const QString& typed);
