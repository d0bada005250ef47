// Conversion between Text (bytes in the program's code page, GB18030, a superset of GBK) and UTF-8,
// for the user interface's edge. Every GBK text converts byte for byte; characters GBK lacks are kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace platform {

// UTF-8 of a Text. Bytes that are not valid GB18030 each become U+FFFD; never fails.
std::string toUtf8(const Text& text);
// Text of a UTF-8 string. Every Unicode character has a GB18030 form; invalid UTF-8 bytes are dropped.
Text fromUtf8(std::string_view utf8);

// True when a GBK decoder (as the C library defines GBK) reads `text` as the same characters as
// GB18030 does: false for a text holding a character that GBK cannot hold, which programs reading
// the bytes as GBK show wrongly.
bool readsAlikeAsGbk(const Text& text);

// The length of the well-formed UTF-8 sequence at the start of `bytes` (1 to 4), or 0 when there is
// none there: no overlong forms, no surrogates, nothing beyond U+10FFFF (RFC 3629).
std::size_t utf8SequenceAt(std::string_view bytes);

}  // namespace platform
