/*
 * Turns a recorded prompt into a gtest AssertionResult. isMessageBox compares the kind, text,
 * caption, icon and buttons with the expected ones. speaksNoChinese tests the caption and the text
 * with holdsCjk. Every mismatch adds its own indented line, so a single failure shows all of the
 * differences.
 */
#include "qt/prompt_check.h"

#include "qt/shown_texts.h"

namespace {

// "?" comes back only for a value outside the three enumerators.
const char* nameOf(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information:
      return "information";
    case PromptIcon::Warning:
      return "warning";
    case PromptIcon::Question:
      return "question";
  }
  return "?";
}

const char* nameOf(PromptButtons buttons) {
  // Any value other than Ok prints as YesNo.
  return buttons == PromptButtons::Ok ? "Ok" : "YesNo";
}

}  // namespace

::testing::AssertionResult isMessageBox(const RecordedPrompt& prompt, const QString& text, const QString& caption,
                                        PromptIcon icon, PromptButtons buttons) {
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  // Stays true until the first difference turns the result into a failure. Later differences are
  // only appended.
  bool same = true;
  const auto differs = [&](const char* part, const std::string& seen, const std::string& wanted) {
    if (same) {
      result = ::testing::AssertionFailure();
      same = false;
    }
    result << "\n  " << part << ": \"" << seen << "\", expected \"" << wanted << "\"";
  };
  // A password prompt is reported as the wrong kind, but its other fields are still compared and
  // reported.
  if (prompt.kind != RecordedPrompt::Kind::Message) {
    differs("kind", "password box", "message box");
  }
  if (prompt.text != text) {
    differs("text", prompt.text.toStdString(), text.toStdString());
  }
  if (prompt.caption != caption) {
    differs("caption", prompt.caption.toStdString(), caption.toStdString());
  }
  if (prompt.icon != icon) {
    differs("icon", nameOf(prompt.icon), nameOf(icon));
  }
  if (prompt.buttons != buttons) {
    differs("buttons", nameOf(prompt.buttons), nameOf(buttons));
  }
  return result;
}

::testing::AssertionResult speaksNoChinese(const RecordedPrompt& prompt) {
  if (!holdsCjk(prompt.caption) && !holdsCjk(prompt.text)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "caption \"" << prompt.caption.toStdString() << "\", text \""
                                       << prompt.text.toStdString() << "\"";
}
