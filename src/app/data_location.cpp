/*
 * Reads the command line into a CommandLine and writes the help text that ends with the chosen
 * data folder. parseCommandLine stops at the first refused argument, so error holds a single
 * message; helpText only formats a location someone else has already chosen.
 */
#include "app/data_location.h"

#include <string_view>

namespace app {

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  bool dataGiven = false;
  // Both spellings of --data come through here, so a second --data or an empty DIR is refused the
  // same way. The value is stored even when it is refused, so callers must check error first.
  const auto takeData = [&](const Text& value) {
    if (dataGiven) {
      result.error = "--data is given more than once";
    } else if (value.empty()) {
      result.error = "--data needs a folder";
    }
    dataGiven = true;
    result.dataDirectory = value;
  };
  // The loop ends at the first error, so any arguments after it are never looked at.
  for (int i = 1; i < argc && result.error.empty(); ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      result.help = true;
    } else if (arg == "--data") {
      if (i + 1 >= argc) {
        result.error = "--data needs a folder";
      } else {
        takeData(argv[++i]);
      }
    } else if (arg.starts_with("--data=")) {
      // 7 is the length of "--data=". For example, "--data=/srv/q" gives "/srv/q", while a bare
      // "--data=" gives an empty DIR, which takeData refuses.
      takeData(Text(arg.substr(7)));
    } else {
      result.error = "unknown argument: " + Text(arg);
    }
  }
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
  text += "Data folder: " + (location.folder.empty() ? Text("(none: no home folder)") : location.folder) + " (" +
          store::describeKind(location.kind) + ")\n";
  return text;
}

}  // namespace app
