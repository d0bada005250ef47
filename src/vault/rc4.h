// RC4, the stream cipher every stored field value goes through, exactly as it is publicly specified:
// the 256-step key schedule, then one keystream byte XORed into each data byte, nothing discarded.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/text.h"

namespace vault {

// `data` enciphered (or, the same operation, deciphered) under `key`, starting from a fresh key
// schedule. Only the first 256 bytes of a longer key take part. The result has the length of `data`;
// empty data gives empty data. An empty key, which RC4 does not define, schedules as if every key
// byte were 0.
Text rc4(std::string_view key, std::string_view data);

// The state the key schedule leaves: as secret as the key, and enough to encipher without it.
using Rc4Schedule = std::array<std::uint8_t, 256>;
Rc4Schedule rc4Schedule(std::string_view key);
// rc4(key, data) for the schedule of `key`. The working copy of the state is wiped before returning.
Text rc4(const Rc4Schedule& schedule, std::string_view data);

}  // namespace vault
