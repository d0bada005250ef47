#include "vault/radix_converter.h"

#include "platform/hex_parser.h"

RadixConverter::~RadixConverter() = default;

std::int64_t RadixConverter::hexToInt64(const Text& piece) const {
  return platform::parseHexPiece(piece);
}
