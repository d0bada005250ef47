/*
 * Turns an Outcome into warning text: describe() keeps the part of `what` after its last ": ", and
 * when that part begins with a verb from kSubjects it gives that subject's translated words, the
 * path and the system's reason on a line of its own; otherwise it gives the reason alone.
 * showCommandFailure puts what was not done in front and shows the result through the Prompter.
 */
#include "ui/dialogs/command_failure.h"

#include <string_view>

#include <QCoreApplication>

#include "platform/file_system.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"

namespace {

// What could not be done to the path an outcome's `what` names after `verb`.
struct Subject {
  std::string_view verb;
  const char* words;
};

const Subject kSubjects[] = {
    {"read ", QT_TRANSLATE_NOOP("CommandFailure", "无法读取文件")},
    {"write ", QT_TRANSLATE_NOOP("CommandFailure", "无法写入文件")},
    {"use ", QT_TRANSLATE_NOOP("CommandFailure", "无法使用数据文件夹")},
};

}  // namespace

QString systemErrorText(int error) {
  return toQString(platform::errorText(error));
}

QString describe(const Outcome& outcome) {
  const QString reason = systemErrorText(outcome.error);
  std::string_view what = outcome.what;
  // Example: "add account: write /d/a.ini" becomes "write /d/a.ini", which matches "write ".
  if (const std::size_t inner = what.rfind(": "); inner != std::string_view::npos) {
    what.remove_prefix(inner + 2);
  }
  for (const Subject& subject : kSubjects) {
    // A bare "read " with no path after it fails the size check and gives the reason alone.
    if (what.starts_with(subject.verb) && what.size() > subject.verb.size()) {
      const Text path(what.substr(subject.verb.size()));
      return QCoreApplication::translate("CommandFailure", "%1：%2\r\n%3")
          .arg(QCoreApplication::translate("CommandFailure", subject.words), fileNameToQString(path), reason);
    }
  }
  return reason;
}

void showCommandFailure(Prompter& prompter, const QString& notDone, const QString& caption, const Outcome& outcome) {
  // What was not done, then why: the separator is the language's own colon.
  prompter.messageBox(QCoreApplication::translate("CommandFailure", "%1：%2").arg(notDone, describe(outcome)), caption,
                      PromptIcon::Warning, PromptButtons::Ok);
}
