// The conversion between the program's code page and UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"

namespace {

// Each pair must convert exactly in both directions. The explicit length keeps the embedded NUL,
// and the empty pair shows that nothing is added.
TEST(CodePage, ConvertsBothWaysByteForByte) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain ASCII", "plain ASCII"},
      {"\xC4\xAC\xC8\xCF\xB7\xD6\xD7\xE9", "\xE9\xBB\x98\xE8\xAE\xA4\xE5\x88\x86\xE7\xBB\x84"},  // 默认分组
      {"\xA2\xE3", "\xE2\x82\xAC"},                                                              // euro sign
      {"\x94\x39\xFC\x36", "\xF0\x9F\x98\x80"},                                                  // an emoji
      {"\x95\x32\x82\x36", "\xF0\xA0\x80\x80"},  // an ideograph outside GBK
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& [text, utf8] : cases) {
    EXPECT_EQ(platform::toUtf8(text), utf8);
    EXPECT_EQ(platform::fromUtf8(utf8), text);
  }
}

// An undecodable code-page byte in the middle, or a lead byte cut off at the end, becomes one
// fixed three-byte UTF-8 sequence. Going the other way, invalid UTF-8 bytes and a truncated
// sequence are dropped.
TEST(CodePage, BytesThatAreNotTextDegradeQuietly) {
  EXPECT_EQ(platform::toUtf8("a\xFF"
                             "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(platform::toUtf8("\x81 x"), "\xEF\xBF\xBD x");
  EXPECT_EQ(platform::toUtf8("end\x81"), "end\xEF\xBF\xBD");
  EXPECT_EQ(platform::fromUtf8("a\xFF"
                               "b\xE9\xBB"),
            "ab");
}

}  // namespace
