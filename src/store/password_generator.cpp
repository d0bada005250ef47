#include "store/password_generator.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/memory_privacy.h"
#include "platform/random_bytes.h"

namespace {

constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kSymbols = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
constexpr std::string_view kLookAlikes = "0O1lI|";

// The chosen classes, each without the look-alikes when those are left out.
std::vector<Text> chosenClasses(const PasswordRules& rules) {
  std::vector<Text> classes;
  const auto add = [&](bool chosen, std::string_view characters) {
    if (!chosen) {
      return;
    }
    Text kept;
    for (const char c : characters) {
      if (!rules.avoidLookAlikes || kLookAlikes.find(c) == std::string_view::npos) {
        kept.push_back(c);
      }
    }
    classes.push_back(kept);
  };
  add(rules.lower, kLower);
  add(rules.upper, kUpper);
  add(rules.digits, kDigits);
  add(rules.symbols, kSymbols);
  return classes;
}

bool hasEveryClass(const Text& password, const std::vector<Text>& classes) {
  return std::all_of(classes.begin(), classes.end(),
                     [&](const Text& characters) { return password.find_first_of(characters) != Text::npos; });
}

}  // namespace

Text passwordAlphabet(const PasswordRules& rules) {
  Text alphabet;
  for (const Text& characters : chosenClasses(rules)) {
    alphabet += characters;
  }
  return alphabet;
}

Outcome generatePassword(const PasswordRules& rules, Text& password) {
  const std::vector<Text> classes = chosenClasses(rules);
  const Text alphabet = passwordAlphabet(rules);
  if (alphabet.empty() || rules.length < PasswordRules::minimumLength || rules.length > PasswordRules::maximumLength) {
    return Outcome::failure(EINVAL, "password rules");
  }
  RandomPool pool;
  Text drawn(static_cast<std::size_t>(rules.length), '\0');
  // Drawing the whole password again, rather than planting one character of each class, keeps every
  // acceptable password equally likely. Even the least likely case (8 characters, 8 of 88 of them
  // digits) is accepted about half the time.
  do {
    for (char& c : drawn) {
      const std::optional<unsigned> index = pool.below(static_cast<unsigned>(alphabet.size()));
      if (!index) {
        // The pool leaves errno as the system's random source set it.
        const int error = errno;
        platform::wipe(drawn);
        return Outcome::failure(error, "random generator");
      }
      c = alphabet[*index];
    }
  } while (!hasEveryClass(drawn, classes));
  platform::wipe(password);
  password = std::move(drawn);
  return Outcome::success();
}

double passwordStrengthBits(const PasswordRules& rules) {
  const std::size_t size = passwordAlphabet(rules).size();
  if (size == 0) {
    return 0;
  }
  const int length = std::clamp(rules.length, PasswordRules::minimumLength, PasswordRules::maximumLength);
  return length * std::log2(static_cast<double>(size));
}

RandomPool::~RandomPool() {
  explicit_bzero(block_, sizeof block_);
}

std::optional<unsigned char> RandomPool::nextByte() {
  if (used_ == blockSize) {
    if (!platform::randomBytes(block_, blockSize)) {
      return std::nullopt;
    }
    used_ = 0;
  }
  return block_[used_++];
}

std::optional<unsigned> RandomPool::below(unsigned bound) {
  if (bound == 0 || bound > 256) {
    return std::nullopt;
  }
  // The bytes from `limit` up would give the first 256 % bound numbers one chance more than the
  // rest; they are thrown away and another byte drawn.
  const unsigned limit = 256 - 256 % bound;
  for (;;) {
    const std::optional<unsigned char> byte = nextByte();
    if (!byte) {
      return std::nullopt;
    }
    if (*byte < limit) {
      return *byte % bound;
    }
  }
}
