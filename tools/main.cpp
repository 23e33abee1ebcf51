// quillarbor-cli: the thesaurus from the command line.
//
// quillarbor-cli [GLOBAL OPTIONS] COMMAND [OPTIONS] OPERANDS. The global options (--data,
// --help, --version) come before the command; each command's options and operands follow
// it, in any order, up to a "--" after which every argument is an operand. An option's
// value is the next argument or follows "=" in the same one.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli_commands.h"
#include "cli_support.h"
#include "console.h"
#include "file_replacement.h"

namespace {

using namespace quillarbor_cli;

// run prints this, then commandHelp for each entry of commands(), then HELP_TAIL, so a new command
// shows up in the help without a change to either text.
constexpr const char* HELP_HEAD =
    "quillarbor-cli: the Quillarbor thesaurus from the command line.\n"
    "\n";

constexpr const char* HELP_TAIL =
    "\n"
    "PATTERN matches whole terms: * stands for any run of characters, ? for one\n"
    "character, and ASCII letters match either case. Without --data FILE (or\n"
    "--data=FILE), termData.lzma is read from the working directory, or else from the\n"
    "installed data folder. FILE may be a term data file or a MyThes thesaurus (.dat),\n"
    "which is read as it is. \"--\" ends the options, so that a PATTERN or ROOT may\n"
    "begin with \"-\". Arguments and output are UTF-8. COMMAND --help describes one\n"
    "command; --version prints the version.\n"
    "\n"
    "Exit status: 0 when something was printed, 1 when nothing was found, 2 for a usage\n"
    "or load error.\n";

// What the parse found for a command: its options' values and its operands.
struct Invocation {
    const char* dataFile = nullptr;  // --data, or null for the usual places
    // Kept in the order given, repeats included. The names view the table's literals and the
    // values point into argv, so neither is a copy.
    std::vector<std::pair<std::string_view, const char*>> options;  // name, value ("" for a flag)
    // Also pointers into argv: the strings that main holds must outlive the call.
    std::vector<const char*> operands;

    // Works for flags because runCommand stores "" for them, never null.
    bool has(std::string_view name) const { return value(name) != nullptr; }
    // The first match wins: after "--mark a --mark b" this returns "a". Null means the option was
    // not given, while "" is a flag or an empty value such as "--mark=".
    const char* value(std::string_view name) const {
        for (const auto& [option, given] : options) {
            if (option == name) {
                return given;
            }
        }
        return nullptr;
    }
};

struct CommandOption {
    const char* name;   // "--mark"
    // Null also steers the parse: runCommand then refuses "=value", and otherwise takes the next
    // argument when no "=" is there.
    const char* value;  // the value's name in the help ("PATTERN"), or null for a flag
};

// One entry drives everything about a command: run finds it by name, runCommand parses by its
// options and operand count, and synopsis and commandHelp print it.
struct Command {
    const char* name;
    std::vector<CommandOption> options;
    const char* operandNames;  // "PATTERN", for the usage line
    // Has to agree with operandNames and with the indexes that run uses, since runCommand compares
    // the operands given with this number alone.
    std::size_t operands;      // how many it takes, exactly
    // When false, runCommand refuses a --data given before the command, and synopsis leaves
    // "[--data FILE]" out.
    bool readsData;            // takes the global --data
    // Each line, the last one too, has to end with "\n", because commandHelp cuts the text at
    // those.
    const char* description;   // its part of the help, lines indented by 6
    // A plain function pointer, so the table's lambdas can capture nothing. It is called only
    // after the operand count has been checked, which is why they index operands without a test.
    int (*run)(const Invocation& call);
};

// Every command: one more option of a command is one more entry of its options, read by its
// run through call.has or call.value.
std::string usageLine();
// Declared ahead for build's lambda. The default for usage comes only with the definition below,
// so a call made before that point has to pass both arguments.
int usageError(const std::string& problem, const std::string& usage);

const std::vector<Command>& commands() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. The order here is the order of the help. build's lambda comes back to commands()
    // through usageLine, which works because it runs only once the table is complete.
    static const std::vector<Command> table{
        {.name = "info",
         .options = {},
         .operandNames = "",
         .operands = 0,
         .readsData = true,
         .description =
             "Loads the data and prints its number of terms, records and decompressed bytes.\n",
         .run = [](const Invocation& call) { return infoCommand(call.dataFile); }},
        {.name = "roots",
         .options = {},
         .operandNames = "PATTERN",
         .operands = 1,
         .readsData = true,
         .description = "Lists the root words and phrases that match PATTERN.\n",
         .run =
             [](const Invocation& call) { return rootsCommand(call.dataFile, call.operands[0]); }},
        {.name = "reverse",
         .options = {},
         .operandNames = "PATTERN",
         .operands = 1,
         .readsData = true,
         .description = "Lists the roots whose synonym list holds a term that matches PATTERN.\n",
         .run =
             [](const Invocation& call) {
                 return reverseCommand(call.dataFile, call.operands[0]);
             }},
        {.name = "synonyms",
         .options = {{"--mark", "PATTERN"}},
         .operandNames = "ROOT",
         .operands = 1,
         .readsData = true,
         .description =
             "Lists the synonyms of ROOT, the root first; with --mark, those that match\n"
             "PATTERN are shown with \"-> \" before them.\n",
         .run =
             [](const Invocation& call) {
                 // Null when --mark was not given, which is different from the "" of "--mark=".
                 return synonymsCommand(call.dataFile, call.operands[0], call.value("--mark"));
             }},
        {.name = "build",
         .options = {{"--utf8", nullptr}, {"--mythes", nullptr}},
         .operandNames = "SOURCE OUT",
         .operands = 2,
         .readsData = false,
         .description =
             "Converts a thesaurus text (one record a line: the root, then its synonyms,\n"
             "separated by commas) into the term data file OUT. SOURCE is read as\n"
             "Windows-1252, or as UTF-8 with --utf8. With --mythes SOURCE is a MyThes\n"
             "thesaurus (.dat, e.g. from /usr/share/mythes), read in the encoding it names:\n"
             "each entry word a root with the synonyms of all its meanings; terms that\n"
             "Windows-1252 cannot hold and antonyms are left out.\n",
         .run =
             [](const Invocation& call) {
                 // The parse accepts each option by itself, so a pair that does not go together
                 // has to be refused here, before any file is touched.
                 if (call.has("--mythes")) {
                     return call.has("--utf8")
                                ? usageError(
                                      "--mythes reads the encoding its file names; "
                                      "--utf8 does not go with it",
                                      usageLine())
                                : buildMythesCommand(call.operands[0], call.operands[1]);
                 }
                 return buildCommand(call.operands[0], call.operands[1], call.has("--utf8"));
             }},
        {.name = "thesauri",
         .options = {},
         .operandNames = "",
         .operands = 0,
         .readsData = false,
         .description =
             "Lists the thesauri on this machine, one a line: its name, its locale code and\n"
             "its path, separated by tabs (aligned on a terminal). It looks for .lzma and\n"
             ".dat files in your own folder, $XDG_DATA_HOME/quillarbor or\n"
             "~/.local/share/quillarbor (on Windows %APPDATA%\\Quillarbor), then for the\n"
             "MyThes thesauri in /usr/share/mythes and in LibreOffice's dictionaries, then\n"
             "for the installed termData.lzma; each file is listed once. --data opens any\n"
             "of them, a MyThes file as it is.\n",
         .run = [](const Invocation&) { return thesauriCommand(); }},
    };
    return table;
}

// "quillarbor-cli [--data FILE] synonyms [--mark PATTERN] ROOT"
std::string synopsis(const Command& command) {
    // For build, which reads no data, the result is "quillarbor-cli build [--utf8] [--mythes]
    // SOURCE OUT"; info, with neither options nor operands, gives "quillarbor-cli [--data FILE]
    // info".
    std::string line = command.readsData ? "quillarbor-cli [--data FILE] " : "quillarbor-cli ";
    line += command.name;
    for (const CommandOption& option : command.options) {
        line += std::string(" [") + option.name;
        line += option.value != nullptr ? std::string(" ") + option.value + "]" : "]";
    }
    if (*command.operandNames != '\0') {
        line += std::string(" ") + command.operandNames;
    }
    return line;
}

// The command's part of the help: its synopsis, then its description indented.
std::string commandHelp(const Command& command) {
    std::string text = "  " + synopsis(command) + "\n";
    for (std::string_view rest = command.description; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        text += "      ";
        // The piece keeps its own "\n": "ab\ncd\n" becomes two lines, each with the indent before
        // it.
        text += rest.substr(0, end + 1);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return text;
}

// Every command's synopsis, one a line, then the help and the version.
std::string usageLine() {
    std::string text;
    for (const Command& command : commands()) {
        // The seven spaces are as wide as "usage: ", so the later synopses line up under the
        // first.
        text += (text.empty() ? "usage: " : "\n       ") + synopsis(command);
    }
    return text + "\n       quillarbor-cli [COMMAND] --help | quillarbor-cli --version";
}

// The default is worked out anew at each call that omits it. run leaves it out and so shows every
// command, while runCommand passes the synopsis of its one command. Returning the status lets a
// caller report and leave in one statement.
int usageError(const std::string& problem, const std::string& usage = usageLine()) {
    printError("quillarbor-cli: %s\n%s\n", problem.c_str(), usage.c_str());
    return EXIT_USAGE;
}

// Whether argument is option name, alone or as "name=value"; sets inline to the value after
// '=' (null when there is none).
bool isOption(std::string_view argument, std::string_view name, const char*& inlineValue,
              const char* whole) {
    // Cleared on every call, so that no value is left from an earlier comparison.
    inlineValue = nullptr;
    if (argument == name) {
        return true;
    }
    // With name "--mark", "--mark=a*" has '=' at index 6 and the value starts at index 7, "a*";
    // "--marks" has no '=' there and does not match. whole has to be the string that argument
    // views, since the value is handed on as a pointer into it.
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
        argument[name.size()] == '=') {
        inlineValue = whole + name.size() + 1;
        return true;
    }
    return false;
}

// Parses what follows the command's name, from index next on, into an Invocation and runs the
// command with it. Any usage error returns before the command has started.
int runCommand(const Command& command, int argc, char** argv, int next, const char* dataFile) {
    const std::string usage = "usage: " + synopsis(command);
    // Tested before the arguments are read, so "--data FILE build --help" is refused as well.
    if (dataFile != nullptr && !command.readsData) {
        return usageError(std::string(command.name) + " takes no --data", usage);
    }
    Invocation call;
    call.dataFile = dataFile;
    bool optionsEnded = false;
    for (; next < argc; ++next) {
        const std::string_view argument = argv[next];
        // An empty argument and a lone "-" are shorter than two characters and count as operands.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            call.operands.push_back(argv[next]);
            continue;
        }
        // Only the first "--" is dropped; a second one is caught by the optionsEnded test above
        // and becomes an operand.
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Acts as soon as it is reached: a mistake before it has already been reported, and what
        // comes after it is not looked at.
        if (argument == "--help" || argument == "-h") {
            writeOut(commandHelp(command));
            return EXIT_FOUND;
        }
        const CommandOption* matched = nullptr;
        const char* value = nullptr;
        for (const CommandOption& option : command.options) {
            // The loop has to stop at the match, because the next isOption call would clear value
            // again.
            if (isOption(argument, option.name, value, argv[next])) {
                matched = &option;
                break;
            }
        }
        if (matched == nullptr) {
            return usageError("unknown option '" + std::string(argument) + "' for " + command.name +
                                  "; put \"--\" before an operand that begins " + "with \"-\"",
                              usage);
        }
        if (matched->value == nullptr) {
            if (value != nullptr) {
                return usageError(std::string(matched->name) + " takes no value", usage);
            }
            // Not null, which Invocation::has would read as the flag being absent.
            value = "";
        } else if (value == nullptr) {
            if (next + 1 >= argc) {
                return usageError(std::string(matched->name) + " needs a " + matched->value, usage);
            }
            // The next argument is taken whatever it looks like, even "--help" or "--", and
            // stepping next keeps it from being parsed again.
            value = argv[++next];
        }
        call.options.emplace_back(matched->name, value);
    }
    // Counted only after the whole line is parsed, since options and operands may be mixed. One
    // operand for build gives "build takes exactly SOURCE OUT, got 1".
    if (call.operands.size() != command.operands) {
        const std::string wanted =
            command.operands == 0 ? "no arguments" : std::string("exactly ") + command.operandNames;
        return usageError(std::string(command.name) + " takes " + wanted + ", got " +
                              std::to_string(call.operands.size()),
                          usage);
    }
    return command.run(call);
}

// Reads the global options, stops at the first argument that is not one, and hands the rest to
// runCommand. The result is the exit status, before finishOutput has had its say.
int run(int argc, char** argv) {
    int next = 1;
    const char* dataFile = nullptr;
    for (; next < argc; ++next) {
        const std::string_view argument = argv[next];
        const char* value = nullptr;
        if (argument == "--help" || argument == "-h") {
            std::string text = HELP_HEAD;
            for (const Command& command : commands()) {
                text += commandHelp(command);
            }
            writeOut(text + HELP_TAIL);
            return EXIT_FOUND;
        }
        if (argument == "--version") {
            writeOut("quillarbor-cli " QUILLARBOR_VERSION "\n");
            return EXIT_FOUND;
        }
        if (isOption(argument, "--data", value, argv[next])) {
            if (value == nullptr) {
                if (next + 1 >= argc) {
                    return usageError("--data needs a FILE");
                }
                value = argv[++next];
            }
            // Catches both "--data=" and an empty next argument.
            if (*value == '\0') {
                return usageError("--data needs a FILE");
            }
            // A repeated --data replaces the earlier one, so the last counts.
            dataFile = value;
            continue;
        }
        // "--" is refused here too, as it has a meaning only after the command. A lone "-" passes
        // and is then looked up as a command name.
        if (argument.size() > 1 && argument[0] == '-') {
            return usageError("unknown option '" + std::string(argument) + "'");
        }
        break;
    }
    if (next >= argc) {
        return usageError("no command given");
    }
    for (const Command& command : commands()) {
        // The whole name has to match, in the same case; there are no abbreviations.
        if (std::strcmp(argv[next], command.name) == 0) {
            return runCommand(command, argc, argv, next + 1, dataFile);
        }
    }
    return usageError("unknown command '" + std::string(argv[next]) + "'");
}

}  // namespace

int main(int argc, char** argv) {
    // On Windows argv is in the ANSI code page, which cannot hold every character: the
    // arguments come from the UTF-16 command line instead.
    std::vector<std::string> arguments = utf8Arguments(argc, argv);
    // These point into the strings of arguments, which must stay unchanged and alive until run has
    // returned, as Invocation keeps the same pointers.
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    // Keeps the convention that argv[argc] is null. The count passed to run comes from arguments,
    // not argc, and leaves this entry out.
    pointers.push_back(nullptr);
    // The cache is an aid: a file-size limit it would pass must fail its write, not end the
    // program.
    termdb::ignoreFileSizeSignal();
    // run has to be finished first, so that the flush covers all its text and a failed write can
    // still change the exit status.
    return finishOutput(run(static_cast<int>(arguments.size()), pointers.data()));
}
