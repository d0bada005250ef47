// Passwords made up by the program: the rules the user chooses (length, which classes of characters,
// whether to leave out characters that look alike), the generator itself and its strength estimate.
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

// A new password under `rules`: `length` characters (clamped to 8..128), at least one of each chosen
// class. Empty when no class is chosen or the system's random source failed.
Text generatePassword(const PasswordRules& rules);

// The strength of a password drawn under `rules`, in bits, by the entropy formula
// length × log2(alphabet size); 0 when no class is chosen.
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

namespace store {

// What the command-line tool makes up for `add --generate` and `generate`: letters and digits only,
// so that the password goes through a shell unquoted, at any length a script asks for.

// The length a generated password has when none is asked for.
inline constexpr int defaultPasswordLength = 20;
// The longest password generatePassword makes.
inline constexpr int maxGeneratedLength = 4096;

// The characters a generated password is drawn from: A–Z, a–z and 0–9.
inline constexpr char generatedAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Sets `password` to `length` characters of generatedAlphabet, each drawn independently and
// uniformly. EINVAL for a length below 1 or above maxGeneratedLength; the system's error when its
// random generator fails. `password` is changed only on success.
Outcome generatePassword(int length, Text& password);

}  // namespace store
