/*
 * Builds the cipher key by joining the fixed prefix, the password and the fixed suffix. It also
 * turns cipher bytes into the comma-separated hexadecimal value text and back, parsing each piece
 * with RadixConverter.
 */
#include "vault/value_text.h"

#include <cstdint>

#include "vault/radix_converter.h"
#include "vault/vault_texts.h"

namespace vault {

Text cipherKey(std::string_view password) {
  Text key;
  key.reserve(keyPrefix.size() + password.size() + keySuffix.size());
  key.append(keyPrefix).append(password).append(keySuffix);
  return key;
}

Text encodeValueText(std::string_view cipherBytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  Text text;
  text.reserve(cipherBytes.size() * 3);
  for (char c : cipherBytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Every byte adds at least one digit, so the text is empty only before the first byte and no
    // comma ever leads.
    if (!text.empty()) {
      text += ',';
    }
    // Bytes below 16 get only the low digit: 0x05 gives "5", while 0x1C gives "1C".
    if (byte >= 16) {
      text += digits[byte >> 4];
    }
    text += digits[byte & 15];
  }
  return text;
}

Text decodeValueText(std::string_view valueText) {
  Text bytes;
  if (valueText.empty()) {
    return bytes;
  }
  // The empty remainder after a trailing comma is no piece.
  if (valueText.back() == ',') {
    valueText.remove_suffix(1);
  }
  const RadixConverter converter;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = valueText.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? valueText.size() : comma;
    const std::int64_t value = converter.hexToInt64(Text(valueText.substr(start, end - start)));
    if ((static_cast<std::uint64_t>(value) & 0xFFFFFFFFu) == 0xFFFFFFFFu) {
      return {};
    }
    // Only the low 8 bits are kept: a piece parsed as 0x1AB gives the byte 0xAB.
    bytes += static_cast<char>(static_cast<std::uint8_t>(value & 0xFF));
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  return bytes;
}

}  // namespace vault
