/*
 * Carries out ls, show and search: each writes what it read to io.out and returns 0, or returns
 * the status of fail after reporting why. ls with a group and show read that group through
 * readChosenGroup into a ReadGroup, whose destructor wipes the deciphered texts on every return
 * path. search goes through store::AccountSearch instead. refusedReadArgument is asked before the
 * folder is opened, so the commands convert their arguments later without checking them again.
 */
#include "cli/cli_read_commands.h"

#include <iterator>
#include <optional>
#include <vector>

#include "cli/cli_failure.h"
#include "cli/cli_group_choice.h"
#include "cli/cli_text.h"
#include "platform/code_page.h"
#include "platform/memory_privacy.h"
#include "store/account_search.h"
#include "store/folder_snapshot.h"

namespace cli {

namespace {

// A group read for one command, its deciphered texts wiped when the command is done with them.
struct ReadGroup {
  // Copying is deleted so that no second copy of the deciphered texts can outlive the wipe in the
  // destructor.
  ReadGroup() = default;
  ReadGroup(const ReadGroup&) = delete;
  ReadGroup& operator=(const ReadGroup&) = delete;
  ~ReadGroup() { store::wipeGroup(group); }

  store::GroupSnapshot group;
};

// Reads the group options.arguments[0] names (cli_group_choice.h) into `read`; the exit status of
// the failure told, or nothing when it was read.
std::optional<int> readChosenGroup(const CliOptions& options, const AccountStore& store, store::RecordFields fields,
                                   ReadGroup& read, CliIo& io) {
  int group = 0;
  // arguments[0] is read unchecked: listRecords calls this only when an argument exists, and show
  // is taken to have its group.
  if (const std::optional<std::string> problem = chooseGroup(store, options.arguments[0], group)) {
    return fail(io, *problem);
  }
  if (const Outcome got = store::readGroup(store, group, fields, read.group); !got) {
    return fail(io, describe(got));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> refusedReadArgument(const CliOptions& options) {
  // The arguments in order: a group first (ls, show), then a record's name (show); search's text.
  const char* const names[] = {"the group", "the name"};
  // At most two arguments are checked, labelled by position; for search every checked one is "the
  // search text". For example, show Work Mail checks Work as "the group" and Mail as "the name".
  for (std::size_t i = 0; i < options.arguments.size() && i < std::size(names); ++i) {
    const char* what = options.command == Command::search ? "the search text" : names[i];
    if (auto refused = typedTextRefusal(what, options.arguments[i])) {
      return refused;
    }
  }
  return std::nullopt;
}

int listRecords(const CliOptions& options, const AccountStore& store, CliIo& io) {
  // No group given: only the groups' names are listed, one per line.
  if (options.arguments.empty()) {
    std::vector<Text> names;
    if (const Outcome read = store::readGroupNames(store, names); !read) {
      return fail(io, describe(read));
    }
    for (const Text& name : names) {
      writeUtf8(io.out, name);
      io.out << "\n";
    }
    return 0;
  }
  ReadGroup read;
  // Only the name and id are deciphered, since only they are printed.
  if (const std::optional<int> failed = readChosenGroup(options, store, store::RecordFields::NameAndId, read, io)) {
    return *failed;
  }
  for (const store::RecordEntry& entry : read.group.records) {
    writeUtf8(io.out, entry.record.name);
    io.out << "\t";
    writeUtf8(io.out, entry.record.id);
    io.out << "\n";
  }
  return 0;
}

int showRecords(const CliOptions& options, const AccountStore& store, CliIo& io) {
  // The password is deciphered only to be shown.
  const store::RecordFields fields =
      options.showPassword ? store::RecordFields::All : store::RecordFields::AllButPassword;
  ReadGroup read;
  if (const std::optional<int> failed = readChosenGroup(options, store, fields, read, io)) {
    return *failed;
  }
  // The name is compared in the code page, as the stored names are; the match is exact and every
  // record with that name is shown.
  const Text name = platform::fromUtf8(options.arguments[1]);
  int shown = 0;
  for (const store::RecordEntry& entry : read.group.records) {
    const AccountRecord& record = entry.record;
    if (record.name != name) {
      continue;
    }
    // A blank line separates records: the first one shown gets none, each later one gets a line
    // break before "Group: ".
    io.out << (shown++ > 0 ? "\n" : "") << "Group: ";
    writeUtf8(io.out, read.group.name);
    io.out << "\nName: ";
    writeUtf8(io.out, record.name);
    io.out << "\nId: ";
    writeUtf8(io.out, record.id);
    io.out << "\nPassword: ";
    if (options.showPassword) {
      writeUtf8(io.out, record.password);
    } else {
      io.out << kHiddenPassword;
    }
    io.out << "\nEmail: ";
    writeUtf8(io.out, record.email);
    io.out << "\nNotes: ";
    writeUtf8Notes(io.out, record.info);
    io.out << "\n";
  }
  // Showing nothing is a failure, so the exit status tells the caller that no record matched.
  if (shown == 0) {
    return fail(io, "no record named " + options.arguments[1] + " in group " + options.arguments[0]);
  }
  return 0;
}

int searchRecords(const CliOptions& options, const AccountStore& store, CliIo& io) {
  // The window's search: the typed text in the code page, matched by its rules.
  store::AccountSearch search(store);
  Text typed = platform::fromUtf8(options.arguments[0]);
  std::vector<store::SearchHit> hits;
  const Outcome searched = search.find(typed, hits);
  // The typed copy is wiped as soon as the search is done, whether it succeeded or failed.
  platform::wipe(typed);
  if (!searched) {
    return fail(io, describe(searched));
  }
  for (const store::SearchHit& hit : hits) {
    writeUtf8(io.out, hit.groupName);
    io.out << "\t";
    writeUtf8(io.out, hit.name);
    io.out << "\t";
    writeUtf8(io.out, hit.id);
    io.out << "\n";
  }
  // No hits also fails, after writing nothing.
  if (hits.empty()) {
    return fail(io, "no record holds " + options.arguments[0]);
  }
  return 0;
}

}  // namespace cli
