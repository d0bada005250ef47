// Generated passwords: letters and digits from the system's random generator, every one reachable.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "store/password_generator.h"

namespace {

TEST(PasswordGenerator, DrawsEveryCharacterOfItsAlphabet) {
  // 62 characters over 20,000 draws: each is expected about 320 times; missing one would mean a
  // character the sampling never reaches.
  Text password;
  ASSERT_TRUE(store::generatePassword(store::maxGeneratedLength, password));
  std::set<char> seen(password.begin(), password.end());
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(store::generatePassword(store::maxGeneratedLength, password));
    seen.insert(password.begin(), password.end());
  }
  EXPECT_EQ(seen.size(), sizeof(store::generatedAlphabet) - 1);
  EXPECT_EQ(store::generatePassword(0, password).error, EINVAL);
  EXPECT_EQ(store::generatePassword(store::maxGeneratedLength + 1, password).error, EINVAL);
}

}  // namespace
