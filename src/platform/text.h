// Text: the program's string type.
//
// A Text holds bytes in the program's code page (GBK, extended to GB18030), never a terminator; the
// empty Text stands for both an absent and an empty text. Only the program's edges convert it, each
// through code_page.h: the user interface into QString and back (ui/dialogs/text_conversion.h), the
// exchange files (exchange/text_forms.h) and the command-line tool into UTF-8 and back.
#pragma once

#include <string>

using Text = std::string;
