// ScriptedPrompter: a Prompter for tests. Each prompt is recorded (text, caption, icon, buttons) and
// answered from a queue of scripted answers given in advance; a prompt with no answer left gets Ok/No
// for message boxes and "cancelled" for the password box, and is flagged as unexpected.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "ui/dialogs/prompter.h"

struct RecordedPrompt {
  enum class Kind { Message, Password } kind = Kind::Message;
  QString text;     // message text, or the password box's prompt
  QString caption;  // title
  PromptIcon icon = PromptIcon::Information;
  PromptButtons buttons = PromptButtons::Ok;
};

class ScriptedPrompter : public Prompter {
 public:
  PromptAnswer messageBox(const QString& text, const QString& caption, PromptIcon icon, PromptButtons buttons) override;
  std::optional<QString> passwordBox(const QString& caption, const QString& prompt) override;

  // Answers for the next message boxes, in order.
  void answerMessages(std::initializer_list<PromptAnswer> answers);
  // Answers for the next password boxes, in order; std::nullopt cancels.
  void answerPasswords(std::initializer_list<std::optional<QString>> answers);
  // Run while a prompt is open (after it is recorded, before it is answered); lets a test act while
  // a message box is "on screen", such as pressing the hotkey again.
  std::function<void(const RecordedPrompt&)> onPrompt;
  // When set, each message box is recorded and then shown as the running program shows it
  // (QtPrompter), modal, and answered by whatever closes it (a click, the lock); the scripted answers
  // for message boxes go unused.
  bool realMessageBoxes = false;

  const std::vector<RecordedPrompt>& prompts() const { return prompts_; }
  // Prompts that found no scripted answer.
  int unexpected() const { return unexpected_; }
  void clear();

 private:
  std::deque<PromptAnswer> messageAnswers_;
  std::deque<std::optional<QString>> passwordAnswers_;
  std::vector<RecordedPrompt> prompts_;
  int unexpected_ = 0;
};
