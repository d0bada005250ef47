#include "store/decimal_text.h"

#include <climits>
#include <string>

namespace store {

int parseDecimal(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // Accumulated as a negative number, whose range holds INT_MIN, and stopped once past the int range.
  long long value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 - (text[at] - '0');
    if (value < static_cast<long long>(INT_MIN) - 1) {
      break;
    }
    ++at;
  }
  if (!negative) {
    value = -value;
  }
  if (value < INT_MIN) {
    return INT_MIN;
  }
  if (value > INT_MAX) {
    return INT_MAX;
  }
  return static_cast<int>(value);
}

Text decimalText(long long number) {
  return std::to_string(number);
}

}  // namespace store
