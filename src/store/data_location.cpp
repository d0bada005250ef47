/*
 * Works out which folder holds the program's files, and reads from the running system the inputs
 * that decision needs. chooseDataLocation depends only on the DataLocationInputs passed in.
 * Callers first read the command line with takeDataOption to fill the chosen folder, then gather
 * the rest with systemDataLocationInputs (working folder, executable folder, the resolved
 * build-time bindir, XDG_DATA_HOME, home folder), and pass the result in. describeKind turns the
 * chosen kind into text for display.
 */
#include "store/data_location.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/executable_folder.h"
#include "platform/paths.h"

namespace store {

namespace {

bool isAbsolute(const Text& path) {
  return !path.empty() && path.front() == '/';
}

Text joined(const Text& folder, const Text& name) {
  const Text base = platform::withoutTrailingSlash(folder);
  // A base of "/" is kept as is, so joining under the root gives "/name" and not "//name".
  return base == "/" ? "/" + name : base + "/" + name;
}

}  // namespace

DataLocation chooseDataLocation(const DataLocationInputs& in) {
  if (!in.chosen.empty()) {
    // A relative folder is placed under the working folder: working "/home/u" with chosen "vault"
    // gives "/home/u/vault".
    const Text folder = isAbsolute(in.chosen) ? in.chosen : joined(in.workingDirectory, in.chosen);
    return {DataLocationKind::Chosen, platform::withoutTrailingSlash(folder)};
  }
  // The comparison is textual after trailing slashes are trimmed, so "/usr/bin/" matches
  // "/usr/bin". This is why installedBindir resolves symbolic links first. A build with no bindir
  // is always portable.
  const bool installed = !in.installedBindir.empty() && platform::withoutTrailingSlash(in.executableFolder) ==
                                                            platform::withoutTrailingSlash(in.installedBindir);
  if (!installed) {
    return {DataLocationKind::Portable, platform::withoutTrailingSlash(in.executableFolder)};
  }
  // Relative values of XDG_DATA_HOME are to be ignored, as if it were unset.
  if (isAbsolute(in.xdgDataHome)) {
    return {DataLocationKind::Installed, joined(in.xdgDataHome, "quorvel")};
  }
  if (isAbsolute(in.home)) {
    return {DataLocationKind::Installed, joined(joined(in.home, ".local/share"), "quorvel")};
  }
  // The kind stays Installed with an empty folder, which DataLocation documents as "no folder can
  // be named".
  return {DataLocationKind::Installed, Text()};
}

DataOption takeDataOption(const std::vector<std::string>& args, std::size_t& at, std::optional<Text>& chosen) {
  const std::string_view arg = args[at];
  std::optional<Text> value;
  if (arg == "--data") {
    // When "--data" is the last argument, `at` is not moved and the missing value is reported
    // below. Otherwise the next argument is taken whatever it looks like, so "--data --help" names
    // the folder "--help".
    if (at + 1 < args.size()) {
      value = args[++at];
    }
  } else if (arg.starts_with("--data=")) {
    // Skips the seven characters of "--data=", so "--data=" alone leaves an empty value.
    value = Text(arg.substr(7));
  } else {
    return {};
  }
  // Emptiness is checked before repetition, so an empty second --data reports "needs a folder".
  if (!value || value->empty()) {
    return {true, "--data needs a folder"};
  }
  if (chosen) {
    return {true, "--data is given more than once"};
  }
  chosen = std::move(*value);
  return {true, Text()};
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
  // Reached only for a value outside the three enumerators.
  return "";
}

namespace {

Text environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? Text() : Text(value);
}

Text homeFolder() {
  Text home = environment("HOME");
  if (home.empty()) {
    // Falls back to the password database entry of the real user id when HOME is unset or empty.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
      home = entry->pw_dir;
    }
  }
  return home;
}

Text workingDirectory() {
  char buffer[PATH_MAX];
  // A failed getcwd yields an empty text rather than an error.
  return ::getcwd(buffer, sizeof buffer) == nullptr ? Text() : Text(buffer);
}

// The bindir as /proc/self/exe would name it: /bin and /usr/bin are one folder on merged systems.
Text installedBindir() {
#ifdef QUORVEL_INSTALLED_BINDIR
  const Text bindir = QUORVEL_INSTALLED_BINDIR;
  char resolved[PATH_MAX];
  // When the path cannot be resolved, the unresolved bindir is compared instead.
  return ::realpath(bindir.c_str(), resolved) == nullptr ? bindir : Text(resolved);
#else
  return Text();
#endif
}

}  // namespace

DataLocationInputs systemDataLocationInputs(const Text& chosen) {
  // An executable whose folder the system does not tell has none to keep its data beside: a
  // portable copy is then given no folder, and the programs refuse to guess one.
  Text executable;
  static_cast<void>(platform::executableFolder(executable));
  // Aggregate initialization, so the values must stay in the member order of DataLocationInputs.
  return {chosen, workingDirectory(), executable, installedBindir(), environment("XDG_DATA_HOME"), homeFolder()};
}

}  // namespace store
