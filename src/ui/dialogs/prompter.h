// Prompter: the one way the program asks the user something or tells them something in a box.
//
// Every message box and the password box go through this interface, handed to the widgets that need
// it, so tests can answer the prompts and check their exact texts. Texts are QString; line breaks are
// "\r\n" exactly as the program's messages spell them.
#pragma once

#include <optional>

#include <QString>

enum class PromptIcon { Information, Warning, Question };
// YesNo asks with 是 as the default button; YesNoDefaultNo, for every question whose 是 deletes
// something, makes 否 the default, so a stray Enter keeps the data.
enum class PromptButtons { Ok, YesNo, YesNoDefaultNo };
enum class PromptAnswer { Ok, Yes, No };

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal message box without owner window. With PromptButtons::Ok it answers Ok; with YesNo or
  // YesNoDefaultNo it answers Yes or No (the user cannot dismiss the box otherwise). A box the lock
  // closes answers what changes nothing: No, or Ok.
  virtual PromptAnswer messageBox(const QString& text, const QString& caption, PromptIcon icon,
                                  PromptButtons buttons) = 0;

  // The modal password box: `caption` as title, the multi-line `prompt`, an empty masked edit. The
  // text exactly as typed (the empty text included), or nothing when cancelled.
  virtual std::optional<QString> passwordBox(const QString& caption, const QString& prompt) = 0;
};
