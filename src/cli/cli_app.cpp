#include "cli/cli_app.h"

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/cli_session.h"
#include "exchange/formats.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "profile/data_folder_names.h"
#include "store/data_location.h"
#include "store/password_generator.h"

namespace cli {

namespace {

bool writes(Command command) {
  return command == Command::add || command == Command::importRecords;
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
    case Command::help:
      io.out << helpText();
      return 0;
    case Command::version:
      io.out << versionText();
      return 0;
    case Command::generate: {
      Text password;
      if (const Outcome made =
              store::generatePassword(options.generatedLength.value_or(store::defaultPasswordLength), password);
          !made) {
        io.err << "quorvel-cli: cannot generate a password: " << platform::toUtf8(platform::errorText(made.error))
               << "\n";
        return exitFailure;
      }
      io.out << password << "\n";
      return 0;
    }
    default:
      break;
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
  CliSession session(profile::dataDirectoryOf(location.folder));
  if (const std::optional<std::string> problem = session.open(writes(options.command), io)) {
    io.err << "quorvel-cli: " << *problem << "\n";
    return exitFailure;
  }
  return runDataCommand(options, session, io, imported ? &*imported : nullptr);
}

}  // namespace cli
