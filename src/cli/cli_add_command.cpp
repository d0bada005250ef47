#include "cli/cli_add_command.h"

#include <optional>

#include "cli/cli_failure.h"
#include "cli/cli_folder.h"
#include "cli/cli_group_choice.h"
#include "cli/cli_text.h"
#include "exchange/text_forms.h"
#include "platform/code_page.h"
#include "platform/memory_privacy.h"
#include "store/account_commands.h"
#include "store/password_generator.h"
#include "store/record_rules.h"
#include "store/wiped_record.h"

namespace cli {

namespace {

const std::string kNothingAdded = "; nothing was added";

// How a field is named in a message: with the option that gives it when it came from the command
// line.
std::string fieldName(store::RecordField field, const CliOptions& options) {
  switch (field) {
    case store::RecordField::Name:
      return "the name";
    case store::RecordField::Id:
      return options.id ? "the account (--id)" : "the account";
    case store::RecordField::Password:
      return "the password";
    case store::RecordField::Email:
      return options.email ? "the e-mail address (--email)" : "the e-mail address";
    case store::RecordField::Info:
      return options.notes ? "the notes (--notes)" : "the notes";
    case store::RecordField::None:
      break;
  }
  return "";
}

// Why the rules of a record refuse what add was given.
std::string refusal(const store::RecordVerdict& verdict, const CliOptions& options) {
  if (verdict.problem == store::RecordProblem::Missing) {
    return fieldName(verdict.field, options) + " is empty";
  }
  return fieldName(verdict.field, options) + (verdict.field == store::RecordField::Info ? " hold" : " holds") +
         " a character Quorvel's files cannot keep";
}

// Reads the protected field `field` with `prompt` into `value`: the problem to report when it
// cannot be taken; a required field must be given, an optional one is empty at the end of the
// input.
std::optional<std::string> readField(store::RecordField field, const std::string& prompt, bool required,
                                     const CliOptions& options, CliIo& io, Text& value) {
  std::optional<std::string> typed = io.readSecret(prompt);
  if (!typed) {
    return required
               ? std::optional<std::string>("no " + fieldName(field, options).substr(4) + " given for the new record")
               : std::nullopt;
  }
  WipedString answer(std::move(*typed));
  platform::wipe(*typed);
  if (auto refused = typedTextRefusal(fieldName(field, options), *answer, field == store::RecordField::Info)) {
    return refused;
  }
  value = takeTyped(*answer);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> refusedAddArgument(const CliOptions& options) {
  struct Given {
    std::string what;
    const std::string* text;
    bool plural;
  };
  const auto optional = [](const std::optional<std::string>& value) { return value ? &*value : nullptr; };
  const Given given[] = {
      {"the group", &options.arguments[0], false},
      {"the name", &options.arguments[1], false},
      {fieldName(store::RecordField::Id, options), optional(options.id), false},
      {fieldName(store::RecordField::Email, options), optional(options.email), false},
      {fieldName(store::RecordField::Info, options), optional(options.notes), true},
  };
  for (const Given& g : given) {
    if (g.text == nullptr) {
      continue;
    }
    if (auto refused = typedTextRefusal(g.what, *g.text, g.plural)) {
      return *refused + kNothingAdded;
    }
  }
  return std::nullopt;
}

int addRecord(const CliOptions& options, store::DataFolder& folder, CliIo& io) {
  AccountStore& store = folder.store();
  int group = 0;
  if (const std::optional<std::string> problem = chooseGroup(store, options.arguments[0], group)) {
    return fail(io, *problem + kNothingAdded);
  }
  store::WipedRecord added;
  AccountRecord& record = added.record;
  record.name = platform::fromUtf8(options.arguments[1]);
  if (options.id) {
    record.id = platform::fromUtf8(*options.id);
  } else if (auto problem = readField(store::RecordField::Id, kAccountPrompt, true, options, io, record.id)) {
    return fail(io, *problem + kNothingAdded);
  }
  if (options.generatedLength) {
    if (const Outcome made = generatePassword(generatedPasswordRules(*options.generatedLength), record.password);
        !made) {
      return fail(io, describe(made, "generate a password") + kNothingAdded);
    }
  } else if (auto problem =
                 readField(store::RecordField::Password, kRecordPasswordPrompt, true, options, io, record.password)) {
    return fail(io, *problem + kNothingAdded);
  }
  if (options.email) {
    record.email = platform::fromUtf8(*options.email);
  } else if (auto problem = readField(store::RecordField::Email, kEmailPrompt, false, options, io, record.email)) {
    return fail(io, *problem + kNothingAdded);
  }
  if (options.notes) {
    // Notes given on the command line break lines with LF; the files hold CRLF.
    record.info = exchange::storedNotesOf(*options.notes);
  } else if (auto problem = readField(store::RecordField::Info, kNotesPrompt, false, options, io, record.info)) {
    return fail(io, *problem + kNothingAdded);
  }
  // The rules the account dialog holds a typed record to.
  if (const store::RecordVerdict verdict = store::checkTypedRecord(record); !verdict.ok()) {
    return fail(io, refusal(verdict, options) + kNothingAdded);
  }
  // The first record of a folder without a verifier is written under its first master password.
  if (auto problem = setFirstMasterPassword(folder, io)) {
    return fail(io, *problem);
  }
  if (const Outcome stored = store::addAccount(store, group, record); !stored) {
    return fail(io, describe(stored, "add the record") + kNothingAdded);
  }
  return 0;
}

}  // namespace cli
