// One user command as one all-or-nothing change of the data folder, and the warning shown when the
// change did not reach the disk.
//
// A command runs its store calls inside a file transaction on the store's data folder. A write the
// profile files refuse (a line break in a name) or that fails makes the commit fail; where a command
// must check more than that (a record that reads back other than typed), it says so by its result.
// So a refused write, a failed check and a commit that failed (a full disk, a folder that cannot be
// written) all leave every file as it was, and the command learns why.
#pragma once

#include <functional>

#include <QString>

#include "platform/text.h"

class Prompter;

// Runs `command` inside one file transaction on `dataDirectory` and commits it when `command` gives
// true. Gives 0 when everything reached the disk; otherwise the errno value that tells why, and the
// disk holds what it held before. Call it outside any open transaction: inside one it would join
// that one, and neither the commit nor throwing the writes away would be its own. `command` must show
// no window, so that no other handler runs while the transaction is open.
int runAsOneTransaction(const Text& dataDirectory, const std::function<bool()>& command);

// The system's message for the errno value `error`.
QString systemErrorText(int error);

// The warning box of a command that failed: `notDone` (what was not done, such as "帐号没有保存")
// followed by "：" and the system's message for `error`, with `caption` as title.
void showCommandFailure(Prompter& prompter, const QString& notDone, const QString& caption, int error);
