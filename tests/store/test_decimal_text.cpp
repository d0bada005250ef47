// Numbers stored as text: parsing as the program reads counts, and writing them back.
#include "store/decimal_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Leading whitespace is skipped, then one optional sign and digits up to the first non-digit; no
// digit gives 0 and overflow clamps. For example, "1 2" stops at the space and gives 1, and " - 3"
// has no digit after its sign and gives 0.
TEST(DecimalText, ParsesTheLeadingNumber) {
  const struct {
    std::string text;
    int value;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"  12", 12},
      {"\t\r\n 3", 3},
      {"+5", 5},
      {"-5", -5},
      {"12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"-", 0},
      {"+-3", 0},
      {" - 3", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"-99999999999999999999999999", INT_MIN},
      {std::string("1\0002", 3), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store::parseDecimal(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(DecimalText, WritesPlainDigits) {
  EXPECT_EQ(store::decimalText(0), "0");
  EXPECT_EQ(store::decimalText(17), "17");
  EXPECT_EQ(store::decimalText(-3), "-3");
  EXPECT_EQ(store::decimalText(INT_MIN), "-2147483648");
  // Each value must read back as itself, INT_MIN included, whose magnitude does not fit in an int.
  for (int n : {0, 1, -1, 999, INT_MAX, INT_MIN}) {
    EXPECT_EQ(store::parseDecimal(store::decimalText(n)), n);
  }
}

}  // namespace
