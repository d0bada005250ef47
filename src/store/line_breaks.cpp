#include "store/line_breaks.h"

namespace store {

namespace {

// `text` with every line break (an LF and the CRs right before it) replaced by `lineBreak`.
Text withBreaks(std::string_view text, std::string_view lineBreak) {
  Text out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      out.append(text.substr(start));
      break;
    }
    std::size_t end = lf;
    while (end > start && text[end - 1] == '\r') {
      --end;
    }
    out.append(text.substr(start, end - start)).append(lineBreak);
    start = lf + 1;
  }
  return out;
}

}  // namespace

Text withLfBreaks(std::string_view text) {
  return withBreaks(text, "\n");
}

Text withCrlfBreaks(std::string_view text) {
  return withBreaks(text, "\r\n");
}

}  // namespace store
