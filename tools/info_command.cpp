#include "cli_commands.h"

namespace quillarbor_cli {
int infoCommand(const char*) { return EXIT_USAGE; }
}  // namespace quillarbor_cli
