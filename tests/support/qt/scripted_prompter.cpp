/*
 * Records each prompt before it is answered and then runs onPrompt, so the hook already sees the
 * prompt in prompts(). A message box is either handed to a real QtPrompter or answered from the
 * message queue. A password box is always answered from its own queue. An empty queue counts as
 * unexpected, except for an Ok-only message box, which always gets Ok.
 */
#include "qt/scripted_prompter.h"

#include "ui/dialogs/qt_prompter.h"

PromptAnswer ScriptedPrompter::messageBox(const QString& text, const QString& caption, PromptIcon icon,
                                          PromptButtons buttons) {
  prompts_.push_back({RecordedPrompt::Kind::Message, text, caption, icon, buttons});
  if (onPrompt) {
    onPrompt(prompts_.back());
  }
  // A real box leaves the message queue untouched.
  if (realMessageBoxes) {
    return QtPrompter().messageBox(text, caption, icon, buttons);
  }
  if (buttons == PromptButtons::Ok) {
    // An Ok-only box pops a queued answer only when it is Ok, so scripting Ok for it is optional.
    // A Yes or No at the front is kept for the next Yes/No box.
    if (!messageAnswers_.empty() && messageAnswers_.front() == PromptAnswer::Ok) {
      messageAnswers_.pop_front();
    }
    return PromptAnswer::Ok;
  }
  if (messageAnswers_.empty()) {
    ++unexpected_;
    return PromptAnswer::No;
  }
  PromptAnswer answer = messageAnswers_.front();
  messageAnswers_.pop_front();
  return answer;
}

std::optional<QString> ScriptedPrompter::passwordBox(const QString& caption, const QString& prompt) {
  // The password box has neither an icon nor a button choice, so Information and Ok fill those
  // fields. Its prompt goes into text.
  prompts_.push_back({RecordedPrompt::Kind::Password, prompt, caption, PromptIcon::Information, PromptButtons::Ok});
  if (onPrompt) {
    onPrompt(prompts_.back());
  }
  if (passwordAnswers_.empty()) {
    ++unexpected_;
    return std::nullopt;
  }
  // A scripted nullopt is an expected cancel and is not counted as unexpected.
  if (!passwordAnswers_.front().has_value()) {
    passwordAnswers_.pop_front();
    return std::nullopt;
  }
  QString answer = *passwordAnswers_.front();
  passwordAnswers_.pop_front();
  return answer;
}

void ScriptedPrompter::answerMessages(std::initializer_list<PromptAnswer> answers) {
  messageAnswers_.insert(messageAnswers_.end(), answers);
}

void ScriptedPrompter::answerPasswords(std::initializer_list<std::optional<QString>> answers) {
  passwordAnswers_.insert(passwordAnswers_.end(), answers);
}

// onPrompt and realMessageBoxes are kept.
void ScriptedPrompter::clear() {
  prompts_.clear();
  messageAnswers_.clear();
  passwordAnswers_.clear();
  unexpected_ = 0;
}
