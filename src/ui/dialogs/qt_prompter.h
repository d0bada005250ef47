// QtPrompter: the Prompter the running program uses, with real Qt boxes.
//
// Message boxes have no owner window, carry the information, warning or question icon, and offer
// "确定", or "是(&Y)" and "否(&N)" with Yes as the default (or No, for questions that delete); a Yes/No box can be
// answered only by its buttons, or closed by the program itself (QDialog::reject, as the lock does),
// which answers No. The password box is PasswordBox.
#pragma once

#include <QCoreApplication>

#include "ui/dialogs/prompter.h"

class QtPrompter : public Prompter {
  Q_DECLARE_TR_FUNCTIONS(QtPrompter)

 public:
  PromptAnswer messageBox(const QString& text, const QString& caption, PromptIcon icon, PromptButtons buttons) override;
  std::optional<QString> passwordBox(const QString& caption, const QString& prompt) override;
};
