// The password generator: the classes chosen are all there at every length and nothing else is, the
// look-alikes stay out when asked, a length out of bounds is refused, the strength follows the entropy
// formula, and single characters are drawn without the bias that folding a random byte onto the
// alphabet with a remainder leaves.

#include "store/password_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kLookAlikes = "0O1lI|";

struct ClassSet {
  const char* name;
  bool PasswordRules::*chosen;
  std::string characters;
};

const std::array<ClassSet, 4> kClasses = {{
    {"lower", &PasswordRules::lower, "abcdefghijklmnopqrstuvwxyz"},
    {"upper", &PasswordRules::upper, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"digits", &PasswordRules::digits, "0123456789"},
    {"symbols", &PasswordRules::symbols, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
}};

// A password drawn under `rules`, the drawing asserted to have worked.
Text drawn(const PasswordRules& rules) {
  Text password;
  const Outcome made = generatePassword(rules, password);
  EXPECT_TRUE(made) << made.what;
  return password;
}

// The rules with the classes of bit mask `mask` (bit i: kClasses[i]) chosen.
PasswordRules rulesOf(unsigned mask, bool avoidLookAlikes, int length) {
  PasswordRules rules;
  for (std::size_t i = 0; i < kClasses.size(); ++i) {
    rules.*kClasses[i].chosen = (mask & (1u << i)) != 0;
  }
  rules.avoidLookAlikes = avoidLookAlikes;
  rules.length = length;
  return rules;
}

TEST(PasswordGenerator, EveryChosenClassIsPresentAtEveryLengthAndNothingElse) {
  for (unsigned mask = 1; mask < 16; ++mask) {
    for (const bool avoid : {false, true}) {
      for (int length = PasswordRules::minimumLength; length <= PasswordRules::maximumLength; ++length) {
        SCOPED_TRACE("classes " + std::to_string(mask) + (avoid ? " without look-alikes" : "") + ", length " +
                     std::to_string(length));
        const Text password = drawn(rulesOf(mask, avoid, length));
        ASSERT_EQ(password.size(), static_cast<std::size_t>(length));
        std::string allowed;
        for (std::size_t i = 0; i < kClasses.size(); ++i) {
          if ((mask & (1u << i)) == 0) {
            continue;
          }
          allowed += kClasses[i].characters;
          EXPECT_NE(password.find_first_of(kClasses[i].characters), std::string::npos)
              << kClasses[i].name << " missing from " << password;
        }
        EXPECT_EQ(password.find_first_not_of(allowed), std::string::npos) << password;
        if (avoid) {
          EXPECT_EQ(password.find_first_of(kLookAlikes), std::string::npos) << password;
        }
      }
    }
  }
}

TEST(PasswordGenerator, AlphabetStrengthAndLengthLimits) {
  struct Case {
    PasswordRules rules;
    std::size_t alphabet;
  };
  const Case cases[] = {
      {rulesOf(15, false, 20), 94},                                  // all printable ASCII but the blank
      {rulesOf(15, true, 20), 88},  {rulesOf(1 | 4, true, 12), 33},  // a-z without l, 2-9
      {rulesOf(8, false, 8), 32},   {rulesOf(2, true, 128), 24},     // A-Z without O and I
  };
  for (const Case& c : cases) {
    EXPECT_EQ(passwordAlphabet(c.rules).size(), c.alphabet);
    EXPECT_NEAR(passwordStrengthBits(c.rules), c.rules.length * std::log2(static_cast<double>(c.alphabet)), 1e-9);
  }
  EXPECT_NEAR(passwordStrengthBits(PasswordRules{}), 20 * std::log2(94.0), 1e-9);  // the defaults

  EXPECT_EQ(drawn(rulesOf(15, false, 8)).size(), 8u);
  EXPECT_EQ(drawn(rulesOf(15, false, 128)).size(), 128u);
  // A length outside 8..128, or no class chosen, is refused and leaves the password as it was.
  for (const PasswordRules& refused : {rulesOf(15, false, 7), rulesOf(15, false, 129), rulesOf(15, false, 1000),
                                       rulesOf(15, false, 0), rulesOf(0, false, 20)}) {
    Text password = "kept";
    EXPECT_EQ(generatePassword(refused, password).error, EINVAL) << refused.length;
    EXPECT_EQ(password, "kept");
  }
  EXPECT_EQ(passwordStrengthBits(rulesOf(0, false, 20)), 0);
}

// The chi-square statistic of the counts of `symbols` outcomes over `draws` draws of `draw`.
double chiSquare(unsigned symbols, int draws, const std::function<unsigned()>& draw) {
  std::vector<long> counts(symbols, 0);
  for (int i = 0; i < draws; ++i) {
    const unsigned symbol = draw();
    if (symbol >= symbols) {
      ADD_FAILURE() << "draw out of range: " << symbol;
      return 0;
    }
    ++counts[symbol];
  }
  const double expected = static_cast<double>(draws) / symbols;
  double statistic = 0;
  for (const long count : counts) {
    statistic += (count - expected) * (count - expected) / expected;
  }
  return statistic;
}

// The value a chi-square statistic with `df` degrees of freedom exceeds with a probability of about
// one in a thousand million, by the Wilson-Hilferty approximation (6 standard deviations). A fair
// source practically never fails a test against it, while a remainder bias on 10,000 draws per symbol
// lands thousands above it.
double rarelyExceeded(unsigned df) {
  const double a = 2.0 / (9.0 * df);
  return df * std::pow(1 - a + 6 * std::sqrt(a), 3);
}

TEST(PasswordGenerator, SingleCharactersCarryNoRemainderBias) {
  for (const unsigned symbols : {62u, 94u}) {
    SCOPED_TRACE(symbols);
    const int draws = static_cast<int>(symbols) * 10000;
    const double threshold = rarelyExceeded(symbols - 1);
    RandomPool pool;
    const double drawn = chiSquare(symbols, draws, [&] { return pool.below(symbols).value_or(symbols); });
    EXPECT_LT(drawn, threshold);
    // The same source folded with a remainder, as a biased generator would do it, fails the same test:
    // the test has the power to see that bias.
    const double folded = chiSquare(symbols, draws, [&] { return pool.nextByte().value_or(0) % symbols; });
    EXPECT_GT(folded, threshold);
  }
}

TEST(PasswordGenerator, CharactersOfWholePasswordsAreEquallyLikely) {
  // At 128 characters a password misses a class about once in two million, so the redraw that keeps
  // every class present does not tilt these counts measurably.
  const Text alphabet = passwordAlphabet(PasswordRules{});
  ASSERT_EQ(alphabet.size(), 94u);
  Text password;
  std::size_t next = 0;
  const double statistic = chiSquare(94, 94 * 10000, [&] {
    if (next == password.size()) {
      password = drawn(rulesOf(15, false, 128));
      next = 0;
    }
    return static_cast<unsigned>(alphabet.find(password[next++]));
  });
  EXPECT_LT(statistic, rarelyExceeded(93));
}

TEST(PasswordGenerator, BoundsOutsideAByteGiveNothing) {
  RandomPool pool;
  EXPECT_FALSE(pool.below(0).has_value());
  EXPECT_FALSE(pool.below(257).has_value());
  EXPECT_EQ(pool.below(1), 0u);
  const std::optional<unsigned> any = pool.below(256);
  ASSERT_TRUE(any.has_value());
  EXPECT_LT(*any, 256u);
}

TEST(PasswordGenerator, LettersAndDigitsAloneAreDrawnWhole) {
  // The rules of quorvel-cli's passwords. 62 characters over 160 passwords of 128 (20,480 draws):
  // each is expected about 330 times; missing one would mean a character the sampling never reaches.
  const PasswordRules lettersAndDigits = rulesOf(1 | 2 | 4, false, PasswordRules::maximumLength);
  std::set<char> seen;
  for (int round = 0; round < 160; ++round) {
    const Text password = drawn(lettersAndDigits);
    seen.insert(password.begin(), password.end());
  }
  EXPECT_EQ(seen.size(), 62U);
  EXPECT_EQ(std::string(seen.begin(), seen.end()).find_first_of(kClasses[3].characters), std::string::npos);
}

}  // namespace
