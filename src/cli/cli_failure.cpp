#include "cli/cli_failure.h"

#include "cli/cli_app.h"
#include "platform/code_page.h"
#include "platform/file_system.h"

namespace cli {

std::string describe(const Outcome& outcome, std::string_view what) {
  // The note of an outcome is a file's path or a plain English word, the bytes the file system and
  // the terminal use alike; the system's reason is a text of the program's code page.
  const std::string done = what.empty() ? std::string(outcome.what) : std::string(what);
  return "cannot " + done + ": " + platform::toUtf8(platform::errorText(outcome.error));
}

int fail(CliIo& io, const std::string& problem) {
  io.err << "quorvel-cli: " << problem << "\n";
  return exitFailure;
}

}  // namespace cli
