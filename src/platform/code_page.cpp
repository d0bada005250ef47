#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "platform/memory_privacy.h"

namespace platform {

namespace {

// One converter per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (usable()) {
      iconv_close(descriptor_);
    }
  }
  bool usable() const { return reinterpret_cast<std::intptr_t>(descriptor_) != -1; }

  // Converts `input` (which may be a secret: no copy of it or of its conversion is left behind
  // unwiped); each byte that starts no valid sequence becomes `replacement` (which may be
  // empty) and conversion goes on after it. `replaced`, when given, tells whether any did.
  std::string convert(std::string_view input, std::string_view replacement, bool* replaced = nullptr) {
    std::string output(input.size() * 2 + 16, '\0');
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    size_t done = 0;
    for (;;) {
      char* out = output.data() + done;
      size_t outLeft = output.size() - done;
      const size_t result = inLeft == 0 ? iconv(descriptor_, nullptr, nullptr, &out, &outLeft)
                                        : iconv(descriptor_, &in, &inLeft, &out, &outLeft);
      done = output.size() - outLeft;
      if (result != static_cast<size_t>(-1)) {
        if (inLeft == 0) {
          break;
        }
        continue;
      }
      if (errno == E2BIG) {
        grow(output, output.size() * 2);
        continue;
      }
      // EILSEQ or EINVAL (a sequence cut off by the end): the byte is not text. The buffer only ever
      // grows by doubling, so a text made of nothing but such bytes still converts in linear time.
      if (replaced != nullptr) {
        *replaced = true;
      }
      if (output.size() - done < replacement.size() + 16) {
        grow(output, output.size() * 2 + replacement.size() + 16);
      }
      std::copy(replacement.begin(), replacement.end(), output.begin() + static_cast<std::ptrdiff_t>(done));
      done += replacement.size();
      ++in;
      --inLeft;
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(done);
    return output;
  }

 private:
  // Makes `output` `size` bytes long in a new buffer, overwriting the one it leaves.
  static void grow(std::string& output, std::size_t size) {
    std::string larger(size, '\0');
    std::copy(output.begin(), output.end(), larger.begin());
    wipe(output);
    output.swap(larger);
  }

  iconv_t descriptor_;
};

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string toUtf8(const Text& text) {
  if (isAscii(text)) {
    return text;
  }
  thread_local Converter converter("UTF-8", "GB18030");
  return converter.usable() ? converter.convert(text, "\xEF\xBF\xBD") : text;
}

Text fromUtf8(const std::string& utf8) {
  if (isAscii(utf8)) {
    return utf8;
  }
  thread_local Converter converter("GB18030", "UTF-8");
  return converter.usable() ? converter.convert(utf8, "") : utf8;
}

bool readsAlikeAsGbk(const Text& text) {
  if (isAscii(text)) {
    return true;
  }
  thread_local Converter fromGbk("UTF-8", "GBK");
  if (!fromGbk.usable()) {
    return false;
  }
  bool unreadable = false;
  std::string asGbk = fromGbk.convert(text, "", &unreadable);
  std::string asGb18030 = toUtf8(text);
  const bool alike = !unreadable && asGbk == asGb18030;
  wipe(asGbk);
  wipe(asGb18030);
  return alike;
}

std::size_t utf8SequenceAt(std::string_view bytes) {
  if (bytes.empty()) {
    return 0;
  }
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace platform
