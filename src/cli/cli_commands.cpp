#include "cli/cli_commands.h"

#include <QString>

#include <cerrno>
#include <cstring>

#include "cli/cli_app.h"
#include "exchange/exchange_files.h"
#include "exchange/formats.h"
#include "exchange/store_exchange.h"
#include "exchange/text_forms.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/memory_privacy.h"
#include "store/account_commands.h"
#include "store/folder_snapshot.h"
#include "store/password_generator.h"
#include "store/records_import.h"

namespace cli {

namespace {

using exchange::utf8NotesOf;
using exchange::utf8Of;

int fail(CliIo& io, const std::string& problem) {
  io.err << "quorvel-cli: " << problem << "\n";
  return exitFailure;
}

std::string reason(int error) {
  return utf8Of(platform::errorText(error != 0 ? error : EIO));
}

// The number of the first group named `name` (UTF-8), 0 when there is none.
int groupNamed(AccountStore& store, const std::string& name) {
  const Text wanted = platform::fromUtf8(name);
  const int count = store.groupCount();
  for (int n = 1; n <= count; ++n) {
    if (store.readGroupName(n) == wanted) {
      return n;
    }
  }
  return 0;
}

int list(const CliOptions& options, AccountStore& store, CliIo& io) {
  if (options.arguments.empty()) {
    const int count = store.groupCount();
    for (int n = 1; n <= count; ++n) {
      io.out << utf8Of(store.readGroupName(n)) << "\n";
    }
    return 0;
  }
  const int group = groupNamed(store, options.arguments[0]);
  if (group == 0) {
    return fail(io, "no group named " + options.arguments[0]);
  }
  store.selectGroup(group);
  const int accounts = store.presentAccountCount();
  for (int k = 1; k <= accounts; ++k) {
    store.setCurrentAccount(k);
    if (store.accountExists()) {
      io.out << utf8Of(store.accountName()) << "\t" << utf8Of(store.accountId()) << "\n";
    }
  }
  return 0;
}

int show(const CliOptions& options, AccountStore& store, CliIo& io) {
  const int group = groupNamed(store, options.arguments[0]);
  if (group == 0) {
    return fail(io, "no group named " + options.arguments[0]);
  }
  const Text name = platform::fromUtf8(options.arguments[1]);
  store.selectGroup(group);
  const int accounts = store.presentAccountCount();
  int shown = 0;
  for (int k = 1; k <= accounts; ++k) {
    store.setCurrentAccount(k);
    if (!store.accountExists() || store.accountName() != name) {
      continue;
    }
    const AccountRecord record = store.readAccount();
    io.out << (shown++ > 0 ? "\n" : "") << "Group: " << options.arguments[0] << "\nName: " << utf8Of(record.name)
           << "\nId: " << utf8Of(record.id)
           << "\nPassword: " << (options.showPassword ? utf8Of(record.password) : std::string("PROTECTED"))
           << "\nEmail: " << utf8Of(record.email) << "\nNotes: " << utf8NotesOf(record.info) << "\n";
  }
  if (shown == 0) {
    return fail(io, "no record named " + options.arguments[1] + " in group " + options.arguments[0]);
  }
  return 0;
}

int search(const CliOptions& options, AccountStore& store, CliIo& io) {
  const QString wanted = QString::fromStdString(options.arguments[0]);
  const auto holds = [&](const Text& text) {
    return QString::fromStdString(utf8Of(text)).contains(wanted, Qt::CaseInsensitive);
  };
  store::FolderSnapshot snapshot;
  if (const Outcome read = store::readFolder(store, store::RecordFields::AllButPassword, snapshot); !read) {
    return fail(io, "cannot search: " + read.what + ": " + reason(read.error));
  }
  int found = 0;
  for (const store::GroupSnapshot& group : snapshot.groups) {
    for (const store::RecordEntry& entry : group.records) {
      const AccountRecord& record = entry.record;
      if (holds(record.name) || holds(record.id) || holds(record.email) || holds(record.info)) {
        io.out << utf8Of(group.name) << "\t" << utf8Of(record.name) << "\t" << utf8Of(record.id) << "\n";
        ++found;
      }
    }
  }
  if (found == 0) {
    return fail(io, "no record holds " + options.arguments[0]);
  }
  return 0;
}

int add(const CliOptions& options, CliSession& session, CliIo& io) {
  AccountStore& store = session.store();
  const int group = groupNamed(store, options.arguments[0]);
  if (group == 0) {
    return fail(io, "no group named " + options.arguments[0] + "; nothing was added");
  }
  AccountRecord record;
  record.name = platform::fromUtf8(options.arguments[1]);
  record.id = platform::fromUtf8(*options.id);
  record.email = platform::fromUtf8(options.email);
  // Notes given on the command line break lines with LF; the files hold CRLF.
  record.info = exchange::storedNotesOf(options.notes);
  if (options.generatedLength) {
    if (const Outcome made = store::generatePassword(*options.generatedLength, record.password); !made) {
      return fail(io, "cannot generate a password: " + reason(made.error));
    }
  } else {
    const std::optional<std::string> password = io.readSecret("Password for the new record: ");
    if (!password) {
      return fail(io, "no password given for the new record; nothing was added");
    }
    record.password = platform::fromUtf8(*password);
  }
  if (const Outcome added = store::addAccount(store, group, record); !added) {
    return fail(io, "cannot add the record: " + reason(added.error) + "; nothing was added");
  }
  return 0;
}

int exportRecords(const CliOptions& options, AccountStore& store, CliIo& io) {
  const exchange::Format format = *exchange::formatNamed(*options.format);
  io.err << "quorvel-cli: warning: the export holds every password in clear text; keep it where only you can read "
            "it and delete it after use\n";
  exchange::ExportedFolder exported;
  if (const Outcome read = exchange::exportFolder(store, format, exported); !read) {
    return fail(io, "cannot read " + read.what + ": " + reason(read.error) + "; nothing was exported");
  }
  if (exported.tally.controlCharacterTexts > 0) {
    io.err << "quorvel-cli: warning: " << exported.tally.controlCharacterTexts
           << " texts hold control characters that XML cannot carry; they were left out (CSV keeps them)\n";
  }
  if (!options.outputFile) {
    io.out << exported.bytes;
    io.out.flush();
    return io.out ? 0 : fail(io, "cannot write to standard output");
  }
  if (const Outcome written = exchange::writeExportFile(*options.outputFile, exported.bytes); !written) {
    return fail(io, "cannot write " + *options.outputFile + ": " + reason(written.error));
  }
  return 0;
}

// Why a file could not be imported, in English.
std::string problemText(const exchange::ReadFailure& failure) {
  using exchange::ReadProblem;
  switch (failure.problem) {
    case ReadProblem::EmptyFile:
      return "the file is empty: the first row must name the columns";
    case ReadProblem::NoTitleColumn:
      return "the first row must name the columns (\"Group\",\"Title\",\"Username\",\"Password\",\"URL\","
             "\"Notes\", …) and holds no \"Title\"";
    case ReadProblem::WrongFieldCount:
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
  return failure.detail;
}

void reportImport(const exchange::ImportTally& tally, const store::AddedRecords& count, CliIo& io) {
  io.out << "Imported " << count.addedRecords << " records into " << tally.groups << " groups (" << count.createdGroups
         << " created).\n";
  const auto line = [&](int number, const char* text) {
    if (number > 0) {
      io.out << number << text << "\n";
    }
  };
  line(tally.history, " older versions of entries (history) were skipped.");
  line(tally.attachments, " attachments were skipped.");
  line(tally.recycled, " entries in the recycle bin were skipped.");
  line(tally.movedToNotes, " values with no field of their own (URL, TOTP, custom fields) were added to the notes.");
  line(tally.flattenedNames, " names held line breaks, which became blanks.");
  line(tally.unnamedGroups, " groups had a blank name; their records went to the group \"Imported\".");
  line(tally.beyondGbk,
       " texts hold characters GBK cannot hold; they are stored as GB18030, which older copies of Quorvel show "
       "wrongly.");
}

int importRecords(const exchange::ReadResult& read, AccountStore& store, const std::string& file, CliIo& io) {
  store::AddedRecords count;
  if (const Outcome imported = store::addGroupsOfRecords(store, read.groups, &count); !imported) {
    return fail(io, "cannot import " + file + ": " + reason(imported.error) + "; nothing was changed");
  }
  reportImport(read.tally, count, io);
  return 0;
}

}  // namespace

std::optional<exchange::ReadResult> readImportFile(const CliOptions& options, CliIo& io) {
  const std::string& file = options.arguments[0];
  std::string content;
  if (const Outcome got = exchange::readImportFile(file, content); !got) {
    static_cast<void>(fail(io, "cannot read " + file + ": " + reason(got.error)));
    return std::nullopt;
  }
  exchange::ReadResult read = exchange::readExchangeFile(*exchange::formatNamed(*options.format), content);
  platform::wipe(content);
  if (!read.ok()) {
    static_cast<void>(fail(io, file + ":" + std::to_string(read.failure->line) + ": " + problemText(*read.failure) +
                                   "; nothing was imported"));
    return std::nullopt;
  }
  return read;
}

int runDataCommand(const CliOptions& options, CliSession& session, CliIo& io, const exchange::ReadResult* imported) {
  switch (options.command) {
    case Command::ls:
      return list(options, session.store(), io);
    case Command::show:
      return show(options, session.store(), io);
    case Command::search:
      return search(options, session.store(), io);
    case Command::add:
      return add(options, session, io);
    case Command::exportRecords:
      return exportRecords(options, session.store(), io);
    case Command::importRecords:
      return imported != nullptr ? importRecords(*imported, session.store(), options.arguments[0], io)
                                 : fail(io, "no file to import");
    default:
      return fail(io, "not a command on the data folder");
  }
}

}  // namespace cli
