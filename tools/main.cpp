// quillarbor-cli: the thesaurus from the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli_commands.h"
#include "cli_support.h"
#include "console.h"

namespace {

using namespace quillarbor_cli;

constexpr const char* USAGE_LINE =
    "usage: quillarbor-cli [--data FILE] (info | roots PATTERN | reverse PATTERN | "
    "synonyms [--mark PATTERN] ROOT) | quillarbor-cli build [--utf8 | --mythes] SOURCE OUT | "
    "quillarbor-cli --help";

constexpr const char* HELP_TEXT =
    "quillarbor-cli: the Quillarbor thesaurus from the command line.\n"
    "\n"
    "  quillarbor-cli [--data FILE] info\n"
    "      Loads FILE and prints its number of terms, records and decompressed bytes.\n"
    "  quillarbor-cli [--data FILE] roots PATTERN\n"
    "      Lists the root words and phrases that match PATTERN.\n"
    "  quillarbor-cli [--data FILE] reverse PATTERN\n"
    "      Lists the roots whose synonym list holds a term that matches PATTERN.\n"
    "  quillarbor-cli [--data FILE] synonyms [--mark PATTERN] ROOT\n"
    "      Lists the synonyms of ROOT, the root first; with --mark, those that match\n"
    "      PATTERN are shown with \"-> \" before them.\n"
    "  quillarbor-cli build [--utf8] SOURCE OUT\n"
    "      Converts a thesaurus text (one record a line: the root, then its synonyms,\n"
    "      separated by commas) into the term data file OUT. SOURCE is read as\n"
    "      Windows-1252, or as UTF-8 with --utf8.\n"
    "  quillarbor-cli build --mythes SOURCE OUT\n"
    "      Converts a MyThes thesaurus (.dat, e.g. from /usr/share/mythes) into the\n"
    "      term data file OUT: each entry word a root with the synonyms of all its\n"
    "      meanings; terms that Windows-1252 cannot hold and antonyms are left out.\n"
    "\n"
    "PATTERN matches whole terms: * stands for any run of characters, ? for one\n"
    "character, and ASCII letters match either case. FILE defaults to termData.lzma in\n"
    "the working directory. Arguments and output are UTF-8.\n"
    "\n"
    "Exit status: 0 when something was printed, 1 when nothing was found, 2 for a usage\n"
    "or load error.\n";

int usageError(const char* problem) {
    printError("quillarbor-cli: %s\n%s\n", problem, USAGE_LINE);
    return EXIT_USAGE;
}

int run(int argc, char** argv) {
    int next = 1;
    auto arg = [&](int i) -> std::string_view { return i < argc ? argv[i] : std::string_view{}; };

    if (arg(next) == "--help" || arg(next) == "-h") {
        writeOut(HELP_TEXT);
        return EXIT_FOUND;
    }

    const char* dataFile = DEFAULT_DATA_FILE;
    const bool dataGiven = arg(next) == "--data";
    if (dataGiven) {
        if (next + 1 >= argc) {
            return usageError("--data needs a FILE");
        }
        dataFile = argv[next + 1];
        next += 2;
    }

    const std::string_view command = arg(next++);
    const int operands = argc - next;
    if (command == "info") {
        return operands == 0 ? infoCommand(dataFile) : usageError("info takes no arguments");
    }
    if (command == "roots" || command == "reverse") {
        if (operands != 1) {
            return usageError("a search takes exactly one PATTERN");
        }
        return command == "roots" ? rootsCommand(dataFile, argv[next])
                                  : reverseCommand(dataFile, argv[next]);
    }
    if (command == "synonyms") {
        const char* mark = nullptr;
        if (arg(next) == "--mark") {
            if (operands < 2) {
                return usageError("--mark needs a PATTERN");
            }
            mark = argv[next + 1];
            next += 2;
        }
        if (argc - next != 1) {
            return usageError("synonyms takes exactly one ROOT");
        }
        return synonymsCommand(dataFile, argv[next], mark);
    }
    if (command == "build") {
        if (dataGiven) {
            return usageError("build takes no --data");
        }
        const bool utf8 = arg(next) == "--utf8";
        const bool mythes = arg(next) == "--mythes";
        if (utf8 || mythes) {
            ++next;
        }
        if (argc - next != 2) {
            return usageError("build takes SOURCE and OUT");
        }
        return mythes ? buildMythesCommand(argv[next], argv[next + 1])
                      : buildCommand(argv[next], argv[next + 1], utf8);
    }
    if (command.empty()) {
        return usageError("no command given");
    }
    return usageError("unknown command");
}

}  // namespace

int main(int argc, char** argv) {
    // On Windows argv is in the ANSI code page, which cannot hold every character: the
    // arguments come from the UTF-16 command line instead.
    std::vector<std::string> arguments = utf8Arguments(argc, argv);
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return finishOutput(run(static_cast<int>(arguments.size()), pointers.data()));
}
