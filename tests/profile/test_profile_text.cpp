// The profile format's text rules on their own: names match exactly when they fold to the same text
// (a key is found line by line in a small section and through its folded index in a large one), and
// splitting bytes into lines loses and adds nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/profile_text.h"

namespace {

using profile::detail::foldName;
using profile::detail::LineEnding;
using profile::detail::sameName;

TEST(ProfileText, NamesMatchExactlyWhenTheyFoldAlike) {
  // Second bytes of double-byte characters equal to ASCII letters, bytes above ASCII that lead no
  // character (0x80, 0xFF), and a lead byte at the very end.
  const std::string names[] = {"key",
                               "KEY",
                               "kEy",
                               "kez",
                               "",
                               "\x81\x41",
                               "\x81\x61",
                               "\x81\x41K",
                               "\x81\x41k",
                               "\x80"
                               "A",
                               "\x80"
                               "a",
                               "\xFF"
                               "A",
                               "\xFF"
                               "a",
                               "A\x81",
                               "a\x81",
                               "\xC4\xAC\xC8\xCF",
                               "\xC4\xAC\xC8\xEF"};
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      EXPECT_EQ(sameName(a, b), foldName(a) == foldName(b))
          << testing::PrintToString(a) << " and " << testing::PrintToString(b);
    }
  }
  EXPECT_TRUE(sameName("kEy", "KeY"));
  EXPECT_FALSE(sameName("\x81\x41", "\x81\x61"));
  EXPECT_TRUE(sameName("\x81\x41K", "\x81\x41k"));
  EXPECT_TRUE(
      sameName("\xFF"
               "A",
               "\xFF"
               "a"));
}

TEST(ProfileText, LinesSplitAtEveryKindOfEndingAndGiveBackEveryByte) {
  struct Line {
    std::string text;
    LineEnding ending;
    bool operator==(const Line&) const = default;
  };
  const struct {
    std::string bytes;
    std::vector<Line> lines;
  } cases[] = {
      {"a\r\nb\nc\rd",
       {{"a", LineEnding::crlf}, {"b", LineEnding::lf}, {"c", LineEnding::cr}, {"d", LineEnding::none}}},
      {"\r\r\n\n\r", {{"", LineEnding::cr}, {"", LineEnding::crlf}, {"", LineEnding::lf}, {"", LineEnding::cr}}},
      {"k=v\r\n", {{"k=v", LineEnding::crlf}}},
      {std::string("a\0b\r", 4), {{std::string("a\0b", 3), LineEnding::cr}}},
      {"no end", {{"no end", LineEnding::none}}},
  };
  for (const auto& c : cases) {
    std::vector<Line> lines;
    std::string joined;
    for (size_t at = 0; at < c.bytes.size();) {
      const profile::detail::SplitLine line = profile::detail::lineAt(c.bytes, at);
      lines.push_back({std::string(line.text), line.ending});
      joined += std::string(line.text) + std::string(profile::detail::endingText(line.ending));
      at = line.next;
    }
    EXPECT_TRUE(lines == c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(joined, c.bytes);
  }
}

}  // namespace
