// The window program's command line: `--data DIR` and `--help`, and the help text that names the
// folder in use. The --data option and the choice of folder are store/data_location.h's, shared
// with the command-line tool.
#pragma once

#include "platform/text.h"
#include "store/data_location.h"

namespace app {

// What the command line asked for. Options: `--data DIR` (also `--data=DIR`) and `--help` (`-h`).
struct CommandLine {
  bool help = false;
  Text dataDirectory;  // empty when --data was not given
  Text error;          // why the command line was refused; empty when it was accepted
};

// Reads argv[1..argc-1]. An unknown option, a second --data, a --data without its DIR or with an
// empty one (in store::takeDataOption's words), and any other argument are refused with a message
// naming what is wrong.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The help text of `program`, ending with the folder that would be used.
Text helpText(const Text& program, const store::DataLocation& location);

}  // namespace app
