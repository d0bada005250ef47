// The one conversion of line breaks between the form the data files hold and the form the rest of the
// world uses: stored notes break lines with CRLF, while Qt's widgets and KeePass files break them with
// a bare LF. The account dialog, the message boxes, the exports and the imports all convert here.
//
// A line break is an LF together with every CR right before it, however many (a CR CR LF is one
// break, as a Windows edit control's soft break is); a CR that no LF follows is a character of the
// text and is kept where it is, a trailing one too. So:
//
//   stored           with LF         stored again
//   "a\r\nb"         "a\nb"          "a\r\nb"
//   "a\r\r\nb"       "a\nb"          "a\r\nb"       the CRs before the LF are part of the break
//   "a\nb"           "a\nb"          "a\r\nb"       a lone LF is a break too
//   "a\rb\r\rc"      "a\rb\r\rc"     "a\rb\r\rc"    CRs no LF follows are kept
//   "a\r"            "a\r"           "a\r"
//
// Each direction gives the same text again when applied twice, and a text in either form comes back
// unchanged from the way there and back once it is in that form: every break of a stored text CRLF,
// no CR before an LF in a text with LF.
//
// Only the bytes CR and LF are looked at, so the conversion serves any text in which those bytes are
// always those characters: the program's code page (GB18030) and UTF-8.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace store {

// `text` with every line break a bare LF.
Text withLfBreaks(std::string_view text);

// `text` with every line break CRLF.
Text withCrlfBreaks(std::string_view text);

}  // namespace store
