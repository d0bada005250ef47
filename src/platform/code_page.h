// Conversion between Text (bytes in the program's code page, GB18030, a superset of GBK) and UTF-8,
// for the user interface's edge. Every GBK text converts byte for byte; characters GBK lacks are kept.
#pragma once

#include <string>

#include "platform/text.h"

namespace platform {

// UTF-8 of a Text. Bytes that are not valid GB18030 each become U+FFFD; never fails.
std::string toUtf8(const Text& text);
// Text of a UTF-8 string. Every Unicode character has a GB18030 form; invalid UTF-8 bytes are dropped.
Text fromUtf8(const std::string& utf8);

// True when a GBK decoder (as the C library defines GBK) reads `text` as the same characters as
// GB18030 does: false for a text holding a character that GBK cannot hold, which programs reading
// the bytes as GBK show wrongly.
bool readsAlikeAsGbk(const Text& text);

}  // namespace platform
