// What the window says when something did not work: an Outcome (platform/outcome.h) put into the
// user's language, naming what failed and giving the system's reason.
//
// Commands are the store's (store/account_commands.h): each is one all-or-nothing change of the data
// folder whose outcome tells why it failed; the reads of folder_snapshot.h fail naming the file they
// could not read. Every message box about a failure words it through describe().
#pragma once

#include <QString>

#include "platform/outcome.h"

class Prompter;

// The system's message for the errno value `error`.
QString systemErrorText(int error);

// The failure in the user's words. An outcome that names a file or folder (what = "read <path>",
// "write <path>", "use <folder>") gives what could not be done to it, "：", the path as the file
// system spells it, then the system's message on a line of its own; any other outcome (a commit that
// did not reach the disk) gives the system's message alone. A command's outcome ("add account: …")
// is worded by the failure inside it, after the last ": ".
QString describe(const Outcome& outcome);

// The warning box of a command that failed: `notDone` (what was not done, such as "帐号没有保存")
// followed by "：" and describe(outcome), with `caption` as title.
void showCommandFailure(Prompter& prompter, const QString& notDone, const QString& caption, const Outcome& outcome);
