// The encrypted value text without any key: cipher bytes to comma-separated hexadecimal pieces and
// back, including the pieces the program never writes itself.
#include "vault/value_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vault/radix_converter.h"
#include "vault/vault_texts.h"

namespace {

TEST(RadixConverter, ReadsAPieceAsTheTextWithAHexPrefix) {
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"", 0},
      {"0", 0},
      {"1F", 31},
      {"ff", 255},
      {"aB", 171},
      {"7FFFFFFFFFFFFFFF", INT64_MAX},
      {"8000000000000000", INT64_MIN},
      {"FFFFFFFFFFFFFFFF", -1},
      {"10000000000000001", 1},  // wraps at 64 bits
      {"1G", 1},
      {"12,34", 0x12},
      {"G1", 0},
      {" 1", 0},
      {"-1", 0},
      {"+1", 0},
      {"0x10", 0},
  };
  for (const auto& [piece, expected] : cases) {
    EXPECT_EQ(RadixConverter().hexToInt64(piece), expected) << '"' << piece << '"';
  }
}

TEST(ValueText, WorkedExampleBothWays) {
  const std::string bytes("\x0a\xff\x00", 3);
  EXPECT_EQ(vault::encodeValueText(bytes), "A,FF,0");
  EXPECT_EQ(vault::decodeValueText("A,FF,0"), bytes);
}

TEST(ValueText, EveryByteIsUpperCaseWithoutLeadingZeros) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
  }
  const std::string text = vault::encodeValueText(all);
  EXPECT_EQ(text.substr(0, 22), "0,1,2,3,4,5,6,7,8,9,A,");
  EXPECT_EQ(text.substr(text.size() - 8), "FD,FE,FF");
  EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
  EXPECT_EQ(text.size(), 16 * 2 + 240 * 3 - 1);  // 3n - 1 at most; one-digit pieces are shorter
  EXPECT_EQ(vault::decodeValueText(text), all);
}

TEST(ValueText, NoBytesIsTheEmptyText) {
  EXPECT_EQ(vault::encodeValueText(""), "");
  EXPECT_EQ(vault::decodeValueText(""), "");
}

struct DecodeCase {
  const char* text;
  std::string bytes;
};

TEST(ValueText, DecodesPiecesTheProgramNeverWrites) {
  const DecodeCase cases[] = {
      {"A,", "\x0a"},                            // the remainder after a trailing comma is no piece
      {",A", std::string("\x00\x0a", 2)},        // an empty first piece counts, as 0
      {"A,,B", std::string("\x0a\x00\x0b", 3)},  // so does one between two commas
      {",", std::string(1, '\0')},
      {"A,,", std::string("\x0a\x00", 2)},
      {"1FF", "\xff"},  // only the low 8 bits count
      {"12345678AB", "\xab"},
      {"100000000", std::string(1, '\0')},   // low 32 bits zero, not all ones
      {"ff,a", "\xff\x0a"},                  // lower case reads too
      {"zz,A", std::string("\x00\x0a", 2)},  // not a hexadecimal number: 0
      {" A", std::string(1, '\0')},          // a blank first is not a number either
      {"-1", std::string(1, '\0')},
      {"0x1F", std::string(1, '\0')},  // "0x0x1F" stops after its first 0
      {"4G", "\x04"},                  // digits up to the first other byte
      {"FFFFFFFF", ""},                // all ones in the low 32 bits: the whole value is empty
      {"A,FFFFFFFF,B", ""},
      {"A,ffffffff", ""},
      {"1FFFFFFFF", ""},
      {"FFFFFFFFFFFFFFFF", ""},  // -1 as a 64-bit number
      {"FFFFFFFF0", "\xf0"},     // low 32 bits FFFFFFF0: not all ones
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(vault::decodeValueText(c.text), c.bytes) << "value text \"" << c.text << "\"";
  }
}

TEST(RadixConverter, ReadsAPieceAsHexadecimal) {
  const RadixConverter converter;
  const RadixConverter copy(converter);  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(copy.hexToInt64("A"), 10);
  EXPECT_EQ(converter.hexToInt64("7fffffffffffffff"), INT64_MAX);
  EXPECT_EQ(converter.hexToInt64(""), 0);
  EXPECT_EQ(converter.hexToInt64("g1"), 0);
}

TEST(CipherKey, IsPrefixPasswordSuffix) {
  EXPECT_EQ(vault::cipherKey("").size(), 72u);
  const std::string key = vault::cipherKey("pw");
  EXPECT_EQ(key, std::string(vault::keyPrefix) + "pw" + std::string(vault::keySuffix));
  EXPECT_EQ(key.substr(8, 12), "2.7keptbyqrw");
}

}  // namespace
