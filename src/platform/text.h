// Text: the program's string type.
//
// A Text holds bytes in the program's code page (GBK, extended to GB18030), never a terminator; the
// empty Text stands for both an absent and an empty text. Nothing below the user interface converts
// it; the UI turns it into QString and back through code_page.h.
#pragma once

#include <string>

using Text = std::string;
