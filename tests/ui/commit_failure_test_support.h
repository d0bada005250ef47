// Shared pieces of the UI tests of failed commands: the ways a command's commit is made to fail (a
// FailingOperations while the command runs, which works the same for root), and the warning text a
// failed command shows.
#pragma once

#include <cerrno>

#include <QString>

#include "failing_operations.h"
#include "ui/dialogs/command_failure.h"

namespace ui_test {

// One way of making every commit fail: each file operation named `operation` fails with `error`,
// before anything in the data folder has changed for good.
struct CommitFailure {
  const char* name;
  int error;
  const char* operation;
};
inline constexpr CommitFailure commitFailures[] = {
    {"full disk: no new file can be written", ENOSPC, "write"},
    {"input/output error: a written file cannot be synced", EIO, "sync"},
    {"no permission: the folder takes no new file", EACCES, "write"},
};

// The warning of a command that did not reach the disk: what was not done, then the file that could
// not be written (when the failure names one: `shown`, the text the program showed, tells which of
// the data folder's files it was) and why.
inline QString failureText(const char* notDone, int error, const QString& shown = QString()) {
  const QString start = QString::fromUtf8(notDone) + QStringLiteral("：");
  const QString reason = systemErrorText(error);
  const qsizetype file = shown.indexOf(QStringLiteral("/data/"));
  const qsizetype lineEnd = shown.indexOf(QStringLiteral("\r\n"), file);
  if (shown.startsWith(start) && file > 0 && lineEnd > file && shown.endsWith(QStringLiteral("\r\n") + reason) &&
      lineEnd + 2 + reason.size() == shown.size()) {
    return shown;  // "<not done>：<what failed>：<a file of the data folder>\r\n<why>"
  }
  return start + reason;
}

}  // namespace ui_test
