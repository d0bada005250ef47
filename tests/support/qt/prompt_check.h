// The one check of a recorded prompt in tests: a message box with exactly this text, caption, icon
// and buttons, all four compared at once and every difference named in the failure message.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "qt/scripted_prompter.h"

// Use as EXPECT_TRUE(isMessageBox(prompter.prompts()[0], "text", "caption", PromptIcon::Warning,
// PromptButtons::Ok)). A password box is never a message box.
::testing::AssertionResult isMessageBox(const RecordedPrompt& prompt, const QString& text, const QString& caption,
                                        PromptIcon icon, PromptButtons buttons);

// Use as EXPECT_TRUE(speaksNoChinese(prompt)): neither the caption nor the text of `prompt` holds a
// CJK character (see holdsCjk); the failure message quotes both.
::testing::AssertionResult speaksNoChinese(const RecordedPrompt& prompt);
