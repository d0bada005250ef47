// The encrypted value text, the stored form of an enciphered field: the cipher bytes as upper-case
// hexadecimal numbers without leading zeros, separated by single commas ("A,FF,0" for the bytes 0A,
// FF, 00). This file turns cipher bytes into that text and back, and builds the cipher key; the
// vault joins them with RC4.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace vault {

// The cipher key of `password`: keyPrefix + password + keySuffix.
Text cipherKey(std::string_view password);

// The value text of `cipherBytes`; the empty text for no bytes.
Text encodeValueText(std::string_view cipherBytes);

// The cipher bytes of `valueText`, one per comma-separated piece. An empty piece counts (",A" is two
// pieces), the empty remainder after a trailing comma does not ("A," is one). Each piece gives the
// low 8 bits of its hexadecimal value; a piece that is not a hexadecimal number gives 0. A piece
// whose value has its low 32 bits all ones (FFFFFFFF) makes the whole result empty.
Text decodeValueText(std::string_view valueText);

}  // namespace vault
