#include "cli_commands.h"

namespace quillarbor_cli {
int buildCommand(const char*, const char*, bool) { return EXIT_USAGE; }
}  // namespace quillarbor_cli
