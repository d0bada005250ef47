// Keeping secrets in memory private: the process is not dumpable once asked, a wiped text leaves no
// byte of its old content in the buffer it keeps, and the random source fills what it is asked to.

#include "platform/memory_privacy.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <algorithm>
#include <string>

#include "platform/random_bytes.h"

namespace {

TEST(MemoryPrivacy, TheProcessIsNotDumpableOnceAsked) {
  ASSERT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1) << "a test process starts dumpable";
  ASSERT_TRUE(platform::keepMemoryPrivate());
  EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

TEST(MemoryPrivacy, WipeOverwritesTheWholeBufferAndKeepsIt) {
  for (const std::size_t length : {std::size_t{5}, std::size_t{40}, std::size_t{1000}}) {
    Text secret(length, 'S');
    secret.reserve(length * 2);
    const char* buffer = secret.data();
    const std::size_t capacity = secret.capacity();
    platform::wipe(secret);
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), buffer) << "the buffer must stay the text's, so it can be read here";
    EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char c) { return c == 0; })) << length;
  }
}

TEST(RandomBytes, FillsLargeAndSmallRequests) {
  // 4096 bytes span several getrandom calls' worth; 1000 zero bytes in a row from a working source
  // would be a chance of 2^-8000.
  std::string bytes(4096, '\0');
  ASSERT_TRUE(platform::randomBytes(bytes.data(), bytes.size()));
  EXPECT_GT(std::count_if(bytes.begin() + 3096, bytes.end(), [](char c) { return c != 0; }), 900);
  EXPECT_TRUE(platform::randomBytes(bytes.data(), 0));
}

}  // namespace
