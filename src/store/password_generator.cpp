#include "store/password_generator.h"

#include <array>
#include <cerrno>
#include <utility>

#include "platform/file_system.h"
#include "platform/random_bytes.h"

namespace store {

namespace {

constexpr unsigned alphabetSize = sizeof(generatedAlphabet) - 1;
// The bytes at or above the largest multiple of the alphabet's size are thrown away: taking them
// modulo the size would favour the first characters.
constexpr unsigned acceptedBelow = 256 / alphabetSize * alphabetSize;

}  // namespace

Outcome generatePassword(int length, Text& password) {
  if (length < 1 || length > maxGeneratedLength) {
    return Outcome::failure(EINVAL, "password length");
  }
  Text made;
  made.reserve(static_cast<std::size_t>(length));
  std::array<unsigned char, 64> pool{};
  while (made.size() < static_cast<std::size_t>(length)) {
    if (!platform::fillRandom(pool.data(), pool.size())) {
      return Outcome::failure(platform::lastError(), "random generator");
    }
    for (const unsigned char byte : pool) {
      if (byte < acceptedBelow && made.size() < static_cast<std::size_t>(length)) {
        made.push_back(generatedAlphabet[byte % alphabetSize]);
      }
    }
  }
  password = std::move(made);
  return Outcome::success();
}

}  // namespace store
