// Numbers stored as text (counts, section and file names): plain decimal digits, with a leading minus
// sign only when negative.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace store {

// The integer at the start of `text`: leading blanks (space, tab, CR, LF, VT, FF) are skipped, then an
// optional sign and the decimal digits up to the first other byte are taken. The empty text and a text
// without leading digits give 0; a number beyond the int range gives the nearest int.
int parseDecimal(std::string_view text);

// The decimal text of `number`.
Text decimalText(long long number);

}  // namespace store
