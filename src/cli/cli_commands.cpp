/*
 * Carries out the quorvel-cli commands that work on an opened data folder, and reads an import
 * file before that folder is opened. runCli calls readImportFile first, so a bad file fails before
 * the folder is touched, and later passes the parsed ReadResult to runDataCommand. runDataCommand
 * dispatches each command to the read commands, add, passwd, export or import. Export refuses a
 * target inside the data folder, warns on stderr, builds every byte in memory, then writes to
 * stdout or a file. Import hands every parsed group to addGroupsOfRecords in one call and then
 * reports its counts and skipped items.
 */
#include "cli/cli_commands.h"

#include <cerrno>

#include "cli/cli_add_command.h"
#include "cli/cli_app.h"
#include "cli/cli_failure.h"
#include "cli/cli_passwd_command.h"
#include "cli/cli_read_commands.h"
#include "exchange/exchange_files.h"
#include "exchange/formats.h"
#include "exchange/store_exchange.h"
#include "exchange/text_forms.h"
#include "platform/code_page.h"
#include "platform/memory_privacy.h"
#include "store/records_import.h"

namespace cli {

namespace {

int exportRecords(const CliOptions& options, AccountStore& store, CliIo& io) {
  // Both optionals are dereferenced without a check, so export needs options.format set to a name
  // that formatNamed knows.
  const exchange::Format format = *exchange::formatNamed(*options.format);
  // This check comes before the warning and before anything is read, so a refused path produces no
  // other output.
  if (options.outputFile && exchange::liesInDataFolder(*options.outputFile, store.dataDirectory())) {
    return fail(io, "cannot write " + *options.outputFile +
                        ": it lies in the data folder, which is copied with the program and would carry every "
                        "password in clear; export to a file elsewhere; nothing was exported");
  }
  // The warning goes to io.err so it never mixes with the exported bytes on io.out.
  io.err << "quorvel-cli: warning: the export holds every password in clear text; keep it where only you can read "
            "it and delete it after use\n";
  exchange::ExportedFolder exported;
  // The whole export is built before any byte is written; on failure read.what names what could
  // not be read.
  if (const Outcome read = exchange::exportFolder(store, format, exported); !read) {
    return fail(io, describe(read, "read " + read.what) + "; nothing was exported");
  }
  // Dropped texts are only counted and warned about; the export still goes on and can end with
  // status 0.
  if (exported.tally.controlCharacterTexts > 0) {
    io.err << "quorvel-cli: warning: " << exported.tally.controlCharacterTexts
           << " texts hold control characters that XML cannot carry; they were left out (CSV keeps them)\n";
  }
  // Without an output file the bytes go to io.out. The flush makes a write error show up in the
  // stream state before the exit status is chosen.
  if (!options.outputFile) {
    io.out << exported.bytes;
    io.out.flush();
    return io.out ? 0 : fail(io, "cannot write to standard output");
  }
  if (const Outcome written = exchange::writeExportFile(*options.outputFile, exported.bytes, store.dataDirectory()); !written) {
    return fail(io, describe(written, "write " + *options.outputFile));
  }
  return 0;
}

// Why a file could not be imported, in English.
std::string problemText(const exchange::ReadFailure& failure) {
  using exchange::ReadProblem;
  // Each problem has its own English wording. Three problems pass their parser's detail through as
  // it is, and NotKeePassXml puts the element name from detail into its sentence.
  switch (failure.problem) {
    case ReadProblem::EmptyFile:
      return "the file is empty: the first row must name the columns";
    case ReadProblem::NoTitleColumn:
      return "the first row must name the columns (\"Group\",\"Title\",\"Username\",\"Password\",\"URL\","
             "\"Notes\", …) and holds no \"Title\"";
    case ReadProblem::WrongFieldCount:
      // For example, a row of 4 fields under a header of 6 columns reads "the row has 4 fields
      // where the first row names 6 columns".
      return "the row has " + std::to_string(failure.fields) + " fields where the first row names " +
             std::to_string(failure.columns) + " columns";
    case ReadProblem::QuoteOutOfPlace:
      return "a quote out of place: a field holding a quote, comma or line break must be quoted whole, its quotes "
             "doubled";
    case ReadProblem::UnclosedQuote:
      return "a quoted field is not closed before the end of the file";
    case ReadProblem::CsvParserFailed:
    case ReadProblem::NotWellFormedXml:
    case ReadProblem::XmlEndsEarly:
      return failure.detail;
    case ReadProblem::NotKeePassXml:
      return "the first element is <" + failure.detail + ">, not <KeePassFile>: not a KeePass 2 XML file";
    case ReadProblem::NoRoot:
      return "<KeePassFile> holds no <Root>";
    case ReadProblem::StringWithoutKey:
      return "<String> without <Key>";
    case ReadProblem::EncipheredValue:
      return "<Value Protected=\"True\"> holds an enciphered value; export the database as plain XML "
             "(keepassxc-cli export --format xml)";
    case ReadProblem::GroupsTooDeep:
      return "<Group> nested more than " + std::to_string(exchange::maxGroupDepth) + " deep";
    case ReadProblem::DocumentType:
      return "a document type declaration (<!DOCTYPE ...>): a KeePass export has none";
    case ReadProblem::NotUtf8:
      return "the file is not UTF-8 (as a file a spreadsheet saved in GBK is not); save it as UTF-8 first";
    case ReadProblem::NulByte:
      return "a NUL byte, which no field can hold";
    case ReadProblem::ValueTooLong:
      return "a value longer than the limit of " + std::to_string(exchange::maxValueBytes) + " bytes";
    case ReadProblem::GroupNameTooLong:
      return "a group's name (with its parents) longer than the limit of " +
             std::to_string(exchange::maxGroupNameBytes) + " bytes";
    case ReadProblem::TooManyGroups:
      return "more groups than the limit of " + std::to_string(exchange::maxImportGroups);
    case ReadProblem::TooManyColumns:
      return "more columns than the limit of " + std::to_string(exchange::maxImportColumns);
    case ReadProblem::TooManyRecords:
      return "more records than the limit of " + std::to_string(exchange::maxImportRecords);
  }
  // This is reached only for a problem value outside the cases above, and shows its detail
  // unchanged.
  return failure.detail;
}

// "1 record", "2 records": `number` and the noun that fits it.
std::string counted(int number, const char* one, const char* many) {
  return std::to_string(number) + " " + (number == 1 ? one : many);
}

void reportImport(const exchange::ImportTally& tally, const store::AddedRecords& count, CliIo& io) {
  // For example, 2 records into 1 group with 1 created gives "Imported 2 records into 1 group (1
  // created)."
  io.out << "Imported " << counted(count.addedRecords, "record", "records") << " into "
         << counted(count.groups, "group", "groups") << " (" << count.createdGroups << " created).\n";
  // Each line after the number: its wording for one, and for several.
  const auto line = [&](int number, const char* one, const char* many) {
    // A zero count prints nothing, so an import with nothing skipped or changed prints only the
    // first line.
    if (number > 0) {
      // Each wording starts with a blank so it follows the number: 3 and " attachments were
      // skipped." give "3 attachments were skipped."
      io.out << number << (number == 1 ? one : many) << "\n";
    }
  };
  line(tally.history, " older version of an entry (history) was skipped.",
       " older versions of entries (history) were skipped.");
  line(tally.attachments, " attachment was skipped.", " attachments were skipped.");
  line(tally.recycled, " entry in the recycle bin was skipped.", " entries in the recycle bin were skipped.");
  line(tally.movedToNotes, " value with no field of its own (URL, TOTP, custom fields) was added to the notes.",
       " values with no field of their own (URL, TOTP, custom fields) were added to the notes.");
  line(tally.flattenedNames, " name held line breaks, which became blanks.",
       " names held line breaks, which became blanks.");
  line(tally.unnamedGroups, " group had a blank name; its records went to the group \"Imported\".",
       " groups had a blank name; their records went to the group \"Imported\".");
  line(tally.beyondGbk,
       " text holds characters GBK cannot hold; it is stored as GB18030, which older copies of Quorvel show "
       "wrongly.",
       " texts hold characters GBK cannot hold; they are stored as GB18030, which older copies of Quorvel show "
       "wrongly.");
}

int importRecords(const exchange::ReadResult& read, AccountStore& store, const std::string& file, CliIo& io) {
  store::AddedRecords count;
  // The counts come back through the pointer and are reported only after the call succeeds.
  if (const Outcome imported = store::addGroupsOfRecords(store, read.groups, &count); !imported) {
    return fail(io, describe(imported, "import " + file) + "; nothing was changed");
  }
  reportImport(read.tally, count, io);
  return 0;
}

}  // namespace

// If this returns nullopt, runCli returns exitFailure without opening the folder; the reason has
// already been written here.
std::optional<exchange::ReadResult> readImportFile(const CliOptions& options, CliIo& io) {
  const std::string& file = options.arguments[0];
  std::string content;
  if (const Outcome got = exchange::readImportFile(file, content); !got) {
    // The status fail returns is discarded, because the caller chooses the exit status from the
    // nullopt.
    static_cast<void>(fail(io, describe(got, "read " + file)));
    return std::nullopt;
  }
  exchange::ReadResult read = exchange::readExchangeFile(*exchange::formatNamed(*options.format), content);
  // The raw content may hold passwords in clear, so it is wiped right after parsing, before any
  // failure is reported.
  platform::wipe(content);
  if (!read.ok()) {
    // The message takes the form file:line: problem, for example "keys.csv:5: a NUL byte, which no
    // field can hold; nothing was imported".
    static_cast<void>(fail(io, file + ":" + std::to_string(read.failure->line) + ": " + problemText(*read.failure) +
                                   "; nothing was imported"));
    return std::nullopt;
  }
  return read;
}

int runDataCommand(const CliOptions& options, store::DataFolder& folder, CliIo& io,
                   const exchange::ReadResult* imported) {
  switch (options.command) {
    case Command::ls:
      return listRecords(options, folder.store(), io);
    case Command::show:
      return showRecords(options, folder.store(), io);
    case Command::search:
      return searchRecords(options, folder.store(), io);
    case Command::add:
      return addRecord(options, folder, io);
    case Command::passwd:
      return changeMasterPassword(options, folder, io);
    case Command::exportRecords:
      return exportRecords(options, folder.store(), io);
    case Command::importRecords:
      // imported is null when no file was read beforehand, and import refuses to go on without
      // one.
      return imported != nullptr ? importRecords(*imported, folder.store(), options.arguments[0], io)
                                 : fail(io, "no file to import");
    // runCli handles help, version and generate itself and sends seal and unseal to
    // runSealCommand, so these only land here from another caller.
    default:
      return fail(io, "not a command on the data folder");
  }
}

}  // namespace cli
