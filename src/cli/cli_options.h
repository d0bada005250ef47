// The command line of quorvel-cli taken apart: the global options (--data DIR, --help, --version),
// the command and its own arguments and options. Nothing here touches the data folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/password_generator.h"

namespace cli {

enum class Command { help, version, ls, show, search, add, passwd, exportRecords, importRecords, generate, seal, unseal };

struct CliOptions {
  Command command = Command::help;
  // The folder given with --data (store::takeDataOption), as typed.
  std::optional<std::string> dataDirectory;
  // The command's positional arguments, in order.
  std::vector<std::string> arguments;
  bool showPassword = false;              // show --show-password
  std::optional<std::string> id;          // add --id
  std::optional<std::string> email;       // add --email
  std::optional<std::string> notes;       // add --notes
  std::optional<int> generatedLength;     // add --generate [LENGTH]; generate --length
  std::optional<std::string> format;      // export, import --format
  std::optional<std::string> outputFile;  // export -o
  bool yes = false;                       // passwd --yes
};

// The options of `args` (without the program's name), or the usage error to report.
struct ParsedCommandLine {
  CliOptions options;
  std::optional<std::string> usageError;
};
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The rules of the passwords quorvel-cli makes up (`generate`, `add --generate`) at `length`: letters
// and digits only, at least one of each class, so that a password goes through a shell unquoted.
PasswordRules generatedPasswordRules(int length);

// The text of --help.
std::string helpText();
// The text of --version.
std::string versionText();

}  // namespace cli
