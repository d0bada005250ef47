/*
 * Turns the argument list into CliOptions. A single pass takes the first non-option as the command
 * name and the later ones as its arguments. Each option is accepted only for the command named
 * before it. After the pass, the argument count is checked against the command's shape and
 * --format is checked where required. The first problem stops parsing and is returned as a usage
 * error. --help and --version stop the pass at once, and no later check runs. helpText and
 * versionText give the fixed texts.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <map>

#include "store/data_location.h"
#include "store/password_generator.h"

namespace cli {

namespace {

// The command each name stands for, with the inclusive range of positional arguments it takes. For
// example, show needs exactly two (GROUP NAME), and ls takes none or one.
struct CommandShape {
  Command command;
  std::size_t minArguments;
  std::size_t maxArguments;
};

// Built once, on the first call. The keys are the command names as typed.
const std::map<std::string, CommandShape>& commands() {
  static const std::map<std::string, CommandShape> known = {
      {"ls", {Command::ls, 0, 1}},
      {"show", {Command::show, 2, 2}},
      {"search", {Command::search, 1, 1}},
      {"add", {Command::add, 2, 2}},
      {"passwd", {Command::passwd, 0, 0}},
      {"export", {Command::exportRecords, 0, 0}},
      {"import", {Command::importRecords, 1, 1}},
      {"generate", {Command::generate, 0, 0}},
      {"seal", {Command::seal, 0, 0}},
      {"unseal", {Command::unseal, 0, 0}},
  };
  return known;
}

// Non-empty, digits only, at most nine of them, so std::stoi on it always fits in an int.
bool allDigits(const std::string& text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the value of the option at args[i] (given as "--name=value" or as the next argument).
class OptionWalker {
 public:
  explicit OptionWalker(const std::vector<std::string>& args) : args_(args) {}

  bool done() const { return i_ >= args_.size(); }
  // The index of the current argument, for a reader that consumes the arguments it takes.
  std::size_t& position() { return i_; }
  const std::string& current() const { return args_[i_]; }
  void next() { ++i_; }
  // The argument after the current one, if any.
  std::optional<std::string> peek() const {
    return i_ + 1 < args_.size() ? std::optional<std::string>(args_[i_ + 1]) : std::nullopt;
  }
  // The value of option `name` at the current argument, consuming it; nothing when it has none.
  std::optional<std::string> value(const std::string& name) {
    const std::string& arg = args_[i_];
    // The inline form: "--id=abc" gives "abc", and "--id=" gives an empty value, not nothing.
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
      return arg.substr(name.size() + 1);
    }
    // Otherwise the next argument is the value, whatever it looks like, so "--id --email" takes
    // "--email" as the id. The index moves onto it so that the loop's next() steps past it.
    if (i_ + 1 < args_.size()) {
      return args_[++i_];
    }
    return std::nullopt;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t i_ = 0;
};

// Matches the bare option, whose value may follow, or its "name=value" form. "--identity" does not
// match "--id".
bool optionIs(const std::string& arg, const std::string& name) {
  return arg == name || arg.starts_with(name + "=");
}

// Sets `length` only when the text is in range. "abc", "" or a number outside the PasswordRules
// bounds gives the message and leaves `length` as it was.
std::optional<std::string> lengthError(const std::string& text, std::optional<int>& length) {
  if (!allDigits(text) || std::stoi(text) < PasswordRules::minimumLength ||
      std::stoi(text) > PasswordRules::maximumLength) {
    return "the length must be a number from " + std::to_string(PasswordRules::minimumLength) + " to " +
           std::to_string(PasswordRules::maximumLength) + ": " + text;
  }
  length = std::stoi(text);
  return std::nullopt;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CliOptions& options = parsed.options;
  // Every refusal returns a copy of `parsed` as filled so far, with usageError set.
  const auto usage = [&](std::string problem) {
    parsed.usageError = std::move(problem);
    return parsed;
  };
  std::optional<std::string> commandName;
  bool optionsEnded = false;
  for (OptionWalker walk(args); !walk.done(); walk.next()) {
    const std::string arg = walk.current();
    // After "--", every argument is positional; so is a lone "-" or any text not starting with
    // '-'. This lets options sit before, between or after the positional arguments.
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      if (!commandName) {
        commandName = arg;
      } else {
        options.arguments.push_back(arg);
      }
      continue;
    }
    // The command the option belongs to; help stands for none (it takes no options of its own).
    const auto known = commandName ? commands().find(*commandName) : commands().end();
    const Command command = known != commands().end() ? known->second.command : Command::help;
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      options.command = Command::help;
      return parsed;
    } else if (arg == "--version" || arg == "-v") {
      options.command = Command::version;
      return parsed;
    } else if (const store::DataOption data = store::takeDataOption(args, walk.position(), options.dataDirectory);
               data.matched) {
      if (!data.error.empty()) {
        return usage(data.error);
      }
    } else if (command == Command::show && (arg == "--show-password" || arg == "-s")) {
      options.showPassword = true;
    } else if (command == Command::add &&
               (optionIs(arg, "--id") || optionIs(arg, "--email") || optionIs(arg, "--notes"))) {
      // The bare name, so "--email=a@b" and "--email a@b" are both read through value(name).
      const std::string name = arg.substr(0, arg.find('='));
      const std::optional<std::string> value = walk.value(name);
      // Only a bare option given last has no value. An empty inline value is kept.
      if (!value) {
        return usage(name + " needs a value");
      }
      if (name == "--id") {
        options.id = *value;
      } else if (name == "--email") {
        options.email = *value;
      } else {
        options.notes = *value;
      }
    } else if (command == Command::passwd && (arg == "--yes" || arg == "-y")) {
      options.yes = true;
    } else if (command == Command::add && optionIs(arg, "--generate")) {
      // Without a length, the default is used. "--generate=N" takes N. A bare "--generate" takes
      // the next argument only when it is all digits, so in "add Mail --generate Site", "Site"
      // stays positional as NAME.
      std::string length = std::to_string(PasswordRules::defaultLength);
      if (arg.starts_with("--generate=")) {
        // Skips the prefix "--generate=".
        length = arg.substr(11);
      } else if (walk.peek() && allDigits(*walk.peek())) {
        walk.next();
        length = walk.current();
      }
      if (auto error = lengthError(length, options.generatedLength)) {
        return usage(*error);
      }
    } else if (command == Command::generate && (optionIs(arg, "--length") || arg == "-L")) {
      // "-L" matches only exactly, so its value always comes as the next argument; "-L=20" is
      // refused as unknown.
      const std::optional<std::string> value = walk.value(arg == "-L" ? "-L" : "--length");
      if (!value) {
        return usage("--length needs a number");
      }
      if (auto error = lengthError(*value, options.generatedLength)) {
        return usage(*error);
      }
    } else if ((command == Command::exportRecords || command == Command::importRecords) &&
               (optionIs(arg, "--format") || arg == "-f")) {
      options.format = walk.value(arg == "-f" ? "-f" : "--format");
      // Missing values and anything other than the exact lowercase words "xml" and "csv" are
      // refused.
      if (!options.format || (*options.format != "xml" && *options.format != "csv")) {
        return usage("--format must be xml or csv");
      }
    } else if (command == Command::exportRecords && (optionIs(arg, "--output") || arg == "-o")) {
      options.outputFile = walk.value(arg == "-o" ? "-o" : "--output");
      // Refuses an empty file name, as given by "--output=" or an empty next argument.
      if (!options.outputFile || options.outputFile->empty()) {
        return usage("-o needs a file");
      }
    } else {
      // The message names the command when one is known.
      return usage(known != commands().end() ? "unknown option for " + *commandName + ": " + arg
                                             : "unknown option: " + arg);
    }
  }
  // Reached only when neither --help nor --version was given, so a command line of options alone
  // ends here.
  if (!commandName) {
    return usage("no command given");
  }
  const auto shape = commands().find(*commandName);
  if (shape == commands().end()) {
    return usage("unknown command: " + *commandName);
  }
  options.command = shape->second.command;
  // For example, "show Mail" gives show one argument where it needs two: "show: missing
  // arguments".
  if (options.arguments.size() < shape->second.minArguments) {
    return usage(*commandName + ": missing arguments");
  }
  if (options.arguments.size() > shape->second.maxArguments) {
    return usage(*commandName + ": too many arguments");
  }
  // Checked after the loop because --format may come anywhere after the command name, and both
  // export and import need it.
  if ((options.command == Command::exportRecords || options.command == Command::importRecords) && !options.format) {
    return usage(*commandName + ": --format xml|csv is required");
  }
  return parsed;
}

// The given length with symbols turned off. Every other field keeps the value a default-built
// PasswordRules holds, which matches the help's "letters and digits".
PasswordRules generatedPasswordRules(int length) {
  PasswordRules rules;
  rules.length = length;
  rules.symbols = false;
  return rules;
}

// The bounds and default length are read from PasswordRules, so the text follows any change to
// them.
std::string helpText() {
  return "Usage: quorvel-cli [--data DIR] COMMAND [ARGUMENTS]\n"
         "Reads and changes Quorvel's records from scripts.\n"
         "\n"
         "Commands:\n"
         "  ls [GROUP]                    list the groups, or the records of GROUP (name and id, tab-separated)\n"
         "  show GROUP NAME [--show-password]\n"
         "                                show the record NAME of GROUP; the password only when asked\n"
         "  search TEXT                   records of every group whose name, id, e-mail or notes hold TEXT\n"
         "  add GROUP NAME [--id ID] [--email E] [--notes N] [--generate [LENGTH]]\n"
         "                                add a record to GROUP; its account, password, e-mail address\n"
         "                                and notes are asked for unless given (the password may be\n"
         "                                generated instead)\n"
         "  passwd [--yes]                change the master password: the current one, then the new one\n"
         "                                twice (empty for none; removing one asks first unless --yes)\n"
         "  export --format xml|csv [-o FILE]\n"
         "                                write every record as KeePass 2 XML or KeePassXC CSV (standard\n"
         "                                output by default); the file holds every password in clear.\n"
         "                                FILE is replaced whole, readable by you only; a link to a regular\n"
         "                                file replaces the file it points to; a FIFO or a terminal is\n"
         "                                written directly; any other special file is refused, and so is a\n"
         "                                FILE in the data folder\n"
         "  import --format xml|csv FILE  add the records of FILE (keepassxc-cli export writes both formats)\n"
         "  generate [--length N]         print a random password of letters and digits, " +
         std::to_string(PasswordRules::minimumLength) + " to " + std::to_string(PasswordRules::maximumLength) +
         " long\n"
         "                                (default " +
         std::to_string(PasswordRules::defaultLength) +
         ")\n"
         "  seal                          keep the data folder sealed under its master password (not empty):\n"
         "                                enciphered whole, unreadable to older copies of Quorvel\n"
         "  unseal                        give the sealed data folder back the format older copies read\n"
         "\n"
         "GROUP is a group's name, or its number as #N (counting from 1 in the order ls lists the groups);\n"
         "a name that several groups bear (older copies allowed it) is refused, listing their numbers.\n"
         "\n"
         "Options:\n"
         "  --data DIR                    the folder holding Quorvel's data/ (default: the one Quorvel uses:\n"
         "                                beside the program, or ~/.local/share/quorvel when installed).\n"
         "                                A command that writes creates DIR/data and the folders above it\n"
         "                                when missing, readable by you only; one that reads creates nothing\n"
         "                                and says there is nothing to read\n"
         "  -h, --help                    show this help\n"
         "  -v, --version                 show the version\n"
         "\n"
         "The master password, when the data folder has one, is asked on the terminal without echo, or read\n"
         "as the first line of standard input when that is not a terminal. A folder without a master\n"
         "password yet is read as it is; add and import ask for a new one twice first. Then add asks, in\n"
         "this order, for each field not given: the account, the password, the e-mail address and the notes\n"
         "(one line each; the e-mail address and the notes may be empty, or missing at the end of input).\n"
         "Values given as arguments (--id, --email, --notes) can be read by every user of the machine while\n"
         "the command runs: leave them out to be asked for them.\n"
         "Texts given or typed are UTF-8; one that is not, or holds a NUL, is refused, named, and nothing is\n"
         "written. Output is UTF-8.\n"
         "Exit status: 0 done, 1 failed (the message is on standard error; so too when Quorvel holds the\n"
         "data folder and the command writes), 2 wrong usage.\n";
}

std::string versionText() {
  return "quorvel-cli (Quorvel) 1.1\n";
}

}  // namespace cli
