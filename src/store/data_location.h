// Which folder holds the program's files (data/ and config.ini). Every program of the project (the
// window program and the command-line tool) chooses the same folder the same way, through these.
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

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace store {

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
  Text executableFolder;  // the executable's folder, as platform::executableFolder() gives it
  Text installedBindir;   // the bindir of installed copies; empty when the build knows none
  Text xdgDataHome;       // $XDG_DATA_HOME as found (possibly empty)
  Text home;              // the user's home folder ($HOME, or the password database's entry)
};

// The folder the program uses, by the rules above.
DataLocation chooseDataLocation(const DataLocationInputs& in);

// One argument of a command line read as the option that chooses the folder, `--data DIR` or
// `--data=DIR`: both programs read it here, so they take and refuse it alike.
struct DataOption {
  // Whether the argument is that option at all.
  bool matched = false;
  // Why it is refused, empty when it was taken: "--data needs a folder" (no DIR, or an empty one),
  // else "--data is given more than once".
  Text error;
};

// Reads args[at] as the --data option. When it is one, its DIR goes into `chosen` (refused when
// `chosen` holds one already); for `--data DIR` the DIR is the next argument and `at` is moved onto
// it. Any other argument is not matched, and nothing changes.
DataOption takeDataOption(const std::vector<std::string>& args, std::size_t& at, std::optional<Text>& chosen);

// The folder's kind as the help text and the About window name it.
const char* describeKind(DataLocationKind kind);

// What chooseDataLocation needs, read from the running system: the working folder, the executable's
// folder, the bindir this build installs to (resolved through symbolic links), XDG_DATA_HOME and the
// home folder ($HOME, or the password database's entry when HOME is unset). `chosen` is --data's DIR.
DataLocationInputs systemDataLocationInputs(const Text& chosen);

}  // namespace store
