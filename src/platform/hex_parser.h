// Parsing of the hexadecimal pieces of an encrypted value text.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace platform {

// The value of `piece` read as hexadecimal, as the text "0x" + piece parses: the hexadecimal digits
// (either letter case) up to the first other byte, wrapping at 64 bits. An empty piece, or one that
// does not begin with a hexadecimal digit, gives 0.
std::int64_t parseHexPiece(const Text& piece);

}  // namespace platform
