// The one conversion of line breaks between stored notes (CRLF) and the LF form, on the table of cases
// every front end shares.
#include <gtest/gtest.h>

#include "line_break_cases.h"
#include "store/line_breaks.h"

namespace {

TEST(LineBreaks, ConvertEveryCaseOfTheTableBothWays) {
  for (const LineBreakCase& c : lineBreakCases()) {
    EXPECT_EQ(store::withLfBreaks(c.stored), c.withLf) << c.what;
    EXPECT_EQ(store::withCrlfBreaks(c.withLf), c.storedAgain) << c.what;
    EXPECT_EQ(store::withCrlfBreaks(c.stored), c.storedAgain) << c.what;
    // Once in its form, a text comes back unchanged from the way there and back.
    EXPECT_EQ(store::withCrlfBreaks(store::withLfBreaks(c.storedAgain)), c.storedAgain) << c.what;
    EXPECT_EQ(store::withLfBreaks(store::withCrlfBreaks(c.withLf)), c.withLf) << c.what;
  }
}

TEST(LineBreaks, LeaveTheBytesOfMultiByteCharactersAlone) {
  // GB18030 "一" and "二", and UTF-8 "一": no byte of theirs is CR or LF.
  EXPECT_EQ(store::withCrlfBreaks("\xD2\xBB\n\xB6\xFE"), "\xD2\xBB\r\n\xB6\xFE");
  EXPECT_EQ(store::withLfBreaks("\xE4\xB8\x80\r\n\xE4\xB8\x80"), "\xE4\xB8\x80\n\xE4\xB8\x80");
}

}  // namespace
