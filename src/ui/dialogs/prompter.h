// Prompter: the one way the program asks the user something or tells them something in a box.
//
// Every message box and the password box go through this interface, handed to the widgets that need
// it, so tests can answer the prompts and check their exact texts. Texts are QString; line breaks are
// "\r\n" exactly as the program's messages spell them.
#pragma once

#include <optional>

#include <QString>

enum class PromptIcon { Information, Warning, Question };
enum class PromptButtons { Ok, YesNo };
enum class PromptAnswer { Ok, Yes, No };

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal message box without owner window. With PromptButtons::Ok it answers Ok; with YesNo it
  // answers Yes or No (Yes is the default button, and the box cannot be dismissed otherwise).
  virtual PromptAnswer messageBox(const QString& text, const QString& caption, PromptIcon icon,
                                  PromptButtons buttons) = 0;

  // The modal password box: `caption` as title, the multi-line `prompt`, an empty masked edit. The
  // text exactly as typed (the empty text included), or nothing when cancelled.
  virtual std::optional<QString> passwordBox(const QString& caption, const QString& prompt) = 0;
};
