// RadixConverter: reads one piece of an encrypted value text as a hexadecimal number. Stateless; the
// value-text decoder makes one for each value it decodes.
#pragma once

#include <cstdint>

#include "platform/text.h"

class RadixConverter {
 public:
  RadixConverter() = default;
  RadixConverter(const RadixConverter&) = default;
  RadixConverter& operator=(const RadixConverter&) = default;
  ~RadixConverter();

  // The value of "0x" + `piece`: its hexadecimal digits (either letter case) up to the first other
  // byte, wrapping at 64 bits. A piece that is empty or does not begin with a hexadecimal digit
  // gives 0.
  std::int64_t hexToInt64(const Text& piece) const;
};
