// The warning shown when a command did not reach the disk.
//
// Commands are the store's (store/account_commands.h): each is one all-or-nothing change of the data
// folder whose outcome tells why it failed. A widget that ran one shows this warning on failure.
#pragma once

#include <QString>

#include "platform/outcome.h"

class Prompter;

// The system's message for the errno value `error`.
QString systemErrorText(int error);

// The warning box of a command that failed: `notDone` (what was not done, such as "帐号没有保存")
// followed by "：" and the system's message for the outcome's error, with `caption` as title.
void showCommandFailure(Prompter& prompter, const QString& notDone, const QString& caption, const Outcome& outcome);
