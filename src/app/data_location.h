// Which folder holds the program's files (data/ and config.ini), and the command line that can
// choose it. Pure functions of what they are given, free of Qt, so that every program of the project
// (the window program and the command-line tool) chooses the same folder the same way.
//
// Three choices, the first that applies:
//   1. `--data DIR` on the command line: DIR, made absolute against the folder the program was
//      started in.
//   2. An installed copy, one whose executable sits in the bindir it was built to be installed in
//      (QUORVEL_INSTALLED_BINDIR, e.g. /usr/bin or /usr/local/bin): $XDG_DATA_HOME/quorvel, or
//      $HOME/.local/share/quorvel when XDG_DATA_HOME is unset, empty or not absolute. An installed
//      copy never writes beside its executable.
//   3. Otherwise a portable copy (the build folder, an unpacked portable archive, a copy staged in a
//      DESTDIR): the executable's own folder, as it always was.
#pragma once

#include <optional>

#include "platform/text.h"

namespace app {

enum class DataLocationKind { Chosen, Installed, Portable };

struct DataLocation {
  DataLocationKind kind = DataLocationKind::Portable;
  // Absolute, without a trailing "/"; data/ and config.ini lie inside it. Empty when no folder can
  // be named (an installed copy with neither an absolute XDG_DATA_HOME nor a home folder).
  Text folder;
};

struct DataLocationInputs {
  Text chosen;            // the DIR of `--data DIR`; empty when the option was not given
  Text workingDirectory;  // the folder the program was started in, to resolve a relative DIR
  Text runDirectory;      // the executable's folder, as platform::runDirectory() gives it
  Text installedBindir;   // the bindir of installed copies; empty when the build knows none
  Text xdgDataHome;       // $XDG_DATA_HOME as found (possibly empty)
  Text home;              // the user's home folder ($HOME, or the password database's entry)
};

// The folder the program uses, by the rules above.
DataLocation chooseDataLocation(const DataLocationInputs& in);

// The folder's kind as the help text and the About window name it.
const char* describeKind(DataLocationKind kind);

// What the command line asked for. Options: `--data DIR` (also `--data=DIR`) and `--help` (`-h`).
struct CommandLine {
  bool help = false;
  Text dataDirectory;  // empty when --data was not given
  Text error;          // why the command line was refused; empty when it was accepted
};

// Reads argv[1..argc-1]. An unknown option, a second --data, a --data without its DIR or with an
// empty one, and any other argument are refused with a message naming what is wrong.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The help text of `program`, ending with the folder that would be used.
Text helpText(const Text& program, const DataLocation& location);

}  // namespace app
