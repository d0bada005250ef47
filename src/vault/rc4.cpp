#include "vault/rc4.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vault {

Text rc4(std::string_view key, std::string_view data) {
  std::array<std::uint8_t, 256> s{};
  for (int i = 0; i < 256; ++i) {
    s[i] = static_cast<std::uint8_t>(i);
  }
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint8_t keyByte = key.empty() ? 0 : static_cast<std::uint8_t>(key[i % key.size()]);
    j = static_cast<std::uint8_t>(j + s[i] + keyByte);
    std::swap(s[i], s[j]);
  }

  Text out(data);
  std::uint8_t i = 0;
  j = 0;
  for (char& byte : out) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    const std::uint8_t k = s[static_cast<std::uint8_t>(s[i] + s[j])];
    byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ k);
  }
  return out;
}

}  // namespace vault
