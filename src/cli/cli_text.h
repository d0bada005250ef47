// The texts quorvel-cli takes in and gives out: what it accepts from the command line and the user
// (UTF-8 without a NUL, since the files would keep no other form of it faithfully), and the writing
// of deciphered texts, whose copies are overwritten once written.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace cli {

// Whether `text` is well-formed UTF-8: no stray or missing continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Why `text`, given as `what` ("the name", "the password"; `plural` for "the notes"), cannot be
// taken: "<what> is not valid UTF-8", or "<what> holds a character Quorvel's files cannot keep" for
// a NUL. Nothing when it can.
std::optional<std::string> typedTextRefusal(std::string_view what, std::string_view text, bool plural = false);

// The code-page text of `utf8`, which the caller has checked with typedTextRefusal; `utf8` is
// overwritten once converted.
Text takeTyped(std::string& utf8);

// A string overwritten when it goes: a secret read, or a deciphered text on its way out.
class WipedString {
 public:
  WipedString() = default;
  explicit WipedString(std::string text) : text_(std::move(text)) {}
  WipedString(const WipedString&) = delete;
  WipedString& operator=(const WipedString&) = delete;
  ~WipedString();

  std::string& operator*() { return text_; }
  const std::string& operator*() const { return text_; }
  std::string* operator->() { return &text_; }

 private:
  std::string text_;
};

// Writes the UTF-8 of `text` (in the code page) to `out`; the copies made on the way are
// overwritten. `notes` turns the stored CRLF line breaks into LF.
void writeUtf8(std::ostream& out, std::string_view text);
void writeUtf8Notes(std::ostream& out, std::string_view notes);

}  // namespace cli
