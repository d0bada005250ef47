#include "cli/cli_app.h"

#include "cli/cli_add_command.h"
#include "cli/cli_commands.h"
#include "cli/cli_failure.h"
#include "cli/cli_folder.h"
#include "cli/cli_options.h"
#include "cli/cli_read_commands.h"
#include "cli/cli_seal_commands.h"
#include "platform/memory_privacy.h"
#include "profile/data_folder_names.h"
#include "store/data_location.h"
#include "store/password_generator.h"

namespace cli {

namespace {

FolderUse useOf(Command command) {
  switch (command) {
    case Command::add:
      return FolderUse::WriteRecords;
    case Command::importRecords:
    case Command::seal:
    case Command::unseal:
      return FolderUse::Write;
    case Command::passwd:
      return FolderUse::ChangePassword;
    default:
      return FolderUse::Read;
  }
}

// The texts of the command line that become texts of the records (not the names of files, which
// stay the bytes the file system uses), checked as the commands take them.
std::optional<std::string> refusedArgument(const CliOptions& options) {
  switch (options.command) {
    case Command::add:
      return refusedAddArgument(options);
    case Command::ls:
    case Command::show:
    case Command::search:
      return refusedReadArgument(options);
    default:
      return std::nullopt;
  }
}

}  // namespace

int runCli(const std::vector<std::string>& args, CliIo& io) {
  const ParsedCommandLine parsed = parseCommandLine(args);
  if (parsed.usageError) {
    io.err << "quorvel-cli: " << *parsed.usageError << "\nTry 'quorvel-cli --help'.\n";
    return exitUsage;
  }
  const CliOptions& options = parsed.options;
  switch (options.command) {
    case Command::help: {
      io.out << helpText();
      const store::DataLocation shown =
          store::chooseDataLocation(store::systemDataLocationInputs(options.dataDirectory.value_or(Text())));
      if (!shown.folder.empty()) {
        io.out << "\n" << folderLine(profile::dataDirectoryOf(shown.folder));
      }
      return 0;
    }
    case Command::version:
      io.out << versionText();
      return 0;
    case Command::generate: {
      Text password;
      if (const Outcome made = generatePassword(
              generatedPasswordRules(options.generatedLength.value_or(PasswordRules::defaultLength)), password);
          !made) {
        return fail(io, describe(made, "generate a password"));
      }
      io.out << password << "\n";
      platform::wipe(password);
      return 0;
    }
    default:
      break;
  }
  // A text the files would not keep as it was typed is refused before anything is asked or opened.
  if (const std::optional<std::string> refused = refusedArgument(options)) {
    return fail(io, *refused);
  }
  std::optional<exchange::ReadResult> imported;
  if (options.command == Command::importRecords) {
    imported = readImportFile(options, io);
    if (!imported) {
      return exitFailure;
    }
  }
  // The same folder the window program would use with the same --data: DIR holds data/. Folder and
  // file names stay the bytes the command line gave, as the file system spells them.
  const store::DataLocation location =
      store::chooseDataLocation(store::systemDataLocationInputs(options.dataDirectory.value_or(Text())));
  if (location.folder.empty()) {
    io.err << "quorvel-cli: no folder for Quorvel's data: neither XDG_DATA_HOME nor HOME names one\n";
    return exitFailure;
  }
  store::DataFolder folder(profile::dataDirectoryOf(location.folder));
  if (const std::optional<std::string> problem = openFolder(folder, useOf(options.command), io)) {
    return fail(io, *problem);
  }
  if (options.command == Command::seal || options.command == Command::unseal) {
    return runSealCommand(options, folder, io);
  }
  return runDataCommand(options, folder, io, imported ? &*imported : nullptr);
}

}  // namespace cli
