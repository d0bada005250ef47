/*
 * Implements the RC4 key schedule and keystream. The output is the input XORed with the keystream,
 * so one call both encrypts and decrypts. Every copy of a schedule made here is zeroed before
 * return.
 */
#include "vault/rc4.h"

#include <string.h>

#include <utility>

namespace vault {

Rc4Schedule rc4Schedule(std::string_view key) {
  Rc4Schedule s{};
  for (int i = 0; i < 256; ++i) {
    s[i] = static_cast<std::uint8_t>(i);
  }
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    // An empty key is read as zero bytes, which also avoids a modulo by zero.
    const std::uint8_t keyByte = key.empty() ? 0 : static_cast<std::uint8_t>(key[i % key.size()]);
    j = static_cast<std::uint8_t>(j + s[i] + keyByte);
    std::swap(s[i], s[j]);
  }
  return s;
}

Text rc4(const Rc4Schedule& schedule, std::string_view data) {
  // A working copy, so the caller's schedule can be reused for the next value.
  Rc4Schedule s = schedule;
  Text out(data);
  std::uint8_t i = 0;
  std::uint8_t j = 0;
  for (char& byte : out) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    const std::uint8_t k = s[static_cast<std::uint8_t>(s[i] + s[j])];
    byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ k);
  }
  explicit_bzero(s.data(), s.size());
  return out;
}

Text rc4(std::string_view key, std::string_view data) {
  Rc4Schedule schedule = rc4Schedule(key);
  Text out = rc4(schedule, data);
  explicit_bzero(schedule.data(), schedule.size());
  return out;
}

}  // namespace vault
