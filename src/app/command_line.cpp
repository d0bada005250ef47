/*
 * Turns the window program's arguments into a CommandLine and builds its help text. Each argument
 * is offered first to store::takeDataOption, which records any chosen folder; only arguments it
 * does not claim are checked for --help.
 */
#include "app/command_line.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<Text> chosen;
  // The loop stops at the first error, so only the first problem is reported.
  for (std::size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (const store::DataOption data = store::takeDataOption(args, i, chosen); data.matched) {
      result.error = data.error;
    } else if (arg == "--help" || arg == "-h") {
      result.help = true;
    } else {
      result.error = "unknown argument: " + arg;
    }
  }
  // Stays empty when no --data was given.
  result.dataDirectory = chosen.value_or(Text());
  return result;
}

Text helpText(const Text& program, const store::DataLocation& location) {
  Text text = "Usage: " + program + " [--data DIR]\n" +
              "Quorvel keeps account records: names, identifiers, passwords, e-mail addresses and notes.\n"
              "\n"
              "  --data DIR  keep data/ and config.ini in DIR (created when missing)\n"
              "  -h, --help  show this text and end\n"
              "\n"
              "Without --data a portable copy keeps its files beside the program, and an installed copy\n"
              "in $XDG_DATA_HOME/quorvel (~/.local/share/quorvel by default).\n"
              "\n";
  // An empty folder means no location was found, so the text says so instead of printing a blank
  // path.
  text += "Data folder: " + (location.folder.empty() ? Text("(none: no home folder)") : location.folder) + " (" +
          store::describeKind(location.kind) + ")\n";
  return text;
}

}  // namespace app
