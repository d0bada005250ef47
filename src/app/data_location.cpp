#include "app/data_location.h"

#include <string_view>

namespace app {

namespace {

// Drops trailing "/" (but keeps a lone "/") so that folders compare and join the same way.
Text withoutTrailingSlash(Text path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

bool isAbsolute(const Text& path) {
  return !path.empty() && path.front() == '/';
}

Text joined(const Text& folder, const Text& name) {
  const Text base = withoutTrailingSlash(folder);
  return base == "/" ? "/" + name : base + "/" + name;
}

}  // namespace

DataLocation chooseDataLocation(const DataLocationInputs& in) {
  if (!in.chosen.empty()) {
    const Text folder = isAbsolute(in.chosen) ? in.chosen : joined(in.workingDirectory, in.chosen);
    return {DataLocationKind::Chosen, withoutTrailingSlash(folder)};
  }
  const bool installed =
      !in.installedBindir.empty() && withoutTrailingSlash(in.runDirectory) == withoutTrailingSlash(in.installedBindir);
  if (!installed) {
    return {DataLocationKind::Portable, withoutTrailingSlash(in.runDirectory)};
  }
  // Relative values of XDG_DATA_HOME are to be ignored, as if it were unset.
  if (isAbsolute(in.xdgDataHome)) {
    return {DataLocationKind::Installed, joined(in.xdgDataHome, "quorvel")};
  }
  if (isAbsolute(in.home)) {
    return {DataLocationKind::Installed, joined(joined(in.home, ".local/share"), "quorvel")};
  }
  return {DataLocationKind::Installed, Text()};
}

const char* describeKind(DataLocationKind kind) {
  switch (kind) {
    case DataLocationKind::Chosen:
      return "chosen with --data";
    case DataLocationKind::Installed:
      return "installed copy: the user's data folder";
    case DataLocationKind::Portable:
      return "portable copy: beside the program";
  }
  return "";
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  bool dataGiven = false;
  const auto takeData = [&](const Text& value) {
    if (dataGiven) {
      result.error = "--data is given more than once";
    } else if (value.empty()) {
      result.error = "--data needs a folder";
    }
    dataGiven = true;
    result.dataDirectory = value;
  };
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
      takeData(Text(arg.substr(7)));
    } else {
      result.error = "unknown argument: " + Text(arg);
    }
  }
  return result;
}

Text helpText(const Text& program, const DataLocation& location) {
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
          describeKind(location.kind) + ")\n";
  return text;
}

}  // namespace app
