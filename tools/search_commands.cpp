#include "cli_commands.h"

namespace quillarbor_cli {
int rootsCommand(const char*, const char*) { return EXIT_USAGE; }
int reverseCommand(const char*, const char*) { return EXIT_USAGE; }
int synonymsCommand(const char*, const char*, const char*) { return EXIT_USAGE; }
}  // namespace quillarbor_cli
