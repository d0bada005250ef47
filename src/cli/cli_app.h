// quorvel-cli as a function: the command line in, the exit status out, everything said through the
// given streams. main() hands it the real ones; tests hand it strings.
//
// Exit status: 0 when the command did its work, 1 when it failed (the reason on io.err), 2 for a
// command line it does not understand.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_io.h"

namespace cli {

inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// Runs the command of `args` (the arguments after the program's name).
int runCli(const std::vector<std::string>& args, CliIo& io);

}  // namespace cli
