/*
 * Reads hexadecimal digits into an unsigned 64-bit value and stops at the first other byte.
 * Unsigned arithmetic wraps instead of overflowing, and the final cast keeps the bits, so "1f"
 * gives 31.
 */
#include "vault/radix_converter.h"

RadixConverter::~RadixConverter() = default;

std::int64_t RadixConverter::hexToInt64(const Text& piece) const {
  std::uint64_t value = 0;
  for (char c : piece) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      break;
    }
    value = value * 16 + digit;
  }
  return static_cast<std::int64_t>(value);
}
