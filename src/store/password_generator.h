// Passwords made up by the program: the rules the user chooses (length, which classes of characters,
// whether to leave out characters that look alike), the generator itself and its strength estimate.
// The one generator of the password generator window and of quorvel-cli (`generate`, `add
// --generate`, which draw letters and digits only, so that a password goes through a shell unquoted).
//
// Every character is drawn from the operating system's random source (platform/random_bytes.h), each
// one of the allowed alphabet equally likely: a byte that would favour some characters is thrown away
// and drawn again, never folded in with a remainder. A password that misses one of the chosen classes
// is thrown away whole and drawn again, so every password that has all of them is equally likely.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/outcome.h"
#include "platform/text.h"

struct PasswordRules {
  static constexpr int minimumLength = 8;
  static constexpr int maximumLength = 128;
  static constexpr int defaultLength = 20;

  int length = defaultLength;
  bool lower = true;    // a-z
  bool upper = true;    // A-Z
  bool digits = true;   // 0-9
  bool symbols = true;  // the 32 printable ASCII punctuation characters
  // Leaves out 0 O 1 l I |, which many fonts draw alike.
  bool avoidLookAlikes = false;

  bool operator==(const PasswordRules&) const = default;
};

// The characters a password under `rules` is drawn from, in a fixed order; empty when no class is
// chosen. All of them are ASCII, the same bytes in the program's code page.
Text passwordAlphabet(const PasswordRules& rules);

// Sets `password` to a new password under `rules`: `length` characters, at least one of each chosen
// class. EINVAL when the length is outside minimumLength..maximumLength or no class is chosen; the
// system's error when its random source fails. `password` is changed only on success.
Outcome generatePassword(const PasswordRules& rules, Text& password);

// The strength of a password drawn under `rules`, in bits, by the entropy formula
// length × log2(alphabet size) (the length clamped to minimumLength..maximumLength); 0 when no class
// is chosen.
double passwordStrengthBits(const PasswordRules& rules);

// Random numbers below a bound, from the system's random bytes taken a block at a time. The block is
// overwritten when the pool is destroyed: its bytes decide the passwords made from it.
class RandomPool {
 public:
  RandomPool() = default;
  RandomPool(const RandomPool&) = delete;
  RandomPool& operator=(const RandomPool&) = delete;
  ~RandomPool();

  // A number in [0, bound), every one equally likely; nothing when the system's random source failed
  // or `bound` is not within 1..256.
  std::optional<unsigned> below(unsigned bound);
  // The next random byte; nothing when the system's random source failed.
  std::optional<unsigned char> nextByte();

 private:
  static constexpr std::size_t blockSize = 256;
  unsigned char block_[blockSize] = {};
  std::size_t used_ = blockSize;
};
