// How quorvel-cli tells a failure: one line on standard error, "quorvel-cli: " and the problem, and
// the words it uses for an Outcome, so that every failure of the store or the system reads alike.
#pragma once

#include <string>
#include <string_view>

#include "cli/cli_io.h"
#include "platform/outcome.h"

namespace cli {

// "cannot <what>: <the system's reason>", in UTF-8: `what` when given, the outcome's own note
// otherwise ("read /home/u/data/data2.db"). For a failed outcome only.
std::string describe(const Outcome& outcome, std::string_view what = {});

// Writes "quorvel-cli: <problem>" on io.err and gives the exit status of a failure.
int fail(CliIo& io, const std::string& problem);

}  // namespace cli
