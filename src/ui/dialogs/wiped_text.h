// Overwriting the characters of secrets the windows hold as QString or QByteArray (a typed password,
// a deciphered field shown in a box, a copy for the clipboard) before the memory goes back to the
// heap, and the conversions of a secret between the code page and QString that overwrite their own
// intermediate copies (the UTF-8 between the two).
//
// Qt's implicit sharing decides what can be overwritten: a text shared by several QStrings has one
// buffer, and only a buffer one QString holds alone is overwritten (writing through a shared one
// would make a private copy first, or change a text someone else still reads). So a secret is let go
// of by every other holder first (a box emptied, the clipboard's copy deleted), and overwritten by
// the last.
#pragma once

#include <QByteArray>
#include <QString>

class QLineEdit;

#include "platform/text.h"

// Overwrites the whole buffer of `text`, its unused room included, when it is its only holder, then
// lets go of it (a shared text is only let go of). `text` is empty afterwards.
void overwrite(QString& text);
void overwrite(QByteArray& bytes);

// Empties `edit`, and overwrites the text it held unless someone else still holds it too (a text
// set from a QString that is still in use elsewhere stays as it is there).
void wipeLineEdit(QLineEdit& edit);

// A deciphered field for a box: as toQString (text_conversion.h), the UTF-8 between the two
// overwritten.
QString secretToQString(const Text& text);
// A typed secret for the store: as toText, the UTF-8 between the two overwritten. `typed` stays.
Text secretToText(const QString& typed);
