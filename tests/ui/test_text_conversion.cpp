// The windows' way of line breaks across the QString edge: the store's one conversion, on the table
// of cases every conversion shares, whatever characters stand around the breaks.
#include <gtest/gtest.h>

#include <QString>

#include "line_break_cases.h"
#include "ui/dialogs/text_conversion.h"

namespace {

TEST(TextConversion, LineBreaksFollowTheTableEveryConversionShares) {
  for (const LineBreakCase& c : lineBreakCases()) {
    for (const QString& around : {QString(), QStringLiteral("中文 😀")}) {
      const auto q = [&](const std::string& text) { return around + QString::fromStdString(text) + around; };
      EXPECT_EQ(withLineFeeds(q(c.stored)), q(c.withLf)) << c.what;
      EXPECT_EQ(withCrLf(q(c.withLf)), q(c.storedAgain)) << c.what;
    }
  }
}

}  // namespace
