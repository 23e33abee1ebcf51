/*
 * Loads the term data and prints three of its counts as one text, or returns the usage status when
 * loading yields nothing.
 */
#include <cstdio>

#include "cli_commands.h"
#include "cli_support.h"

namespace quillarbor_cli {

int infoCommand(const char* dataFile) {
    const auto data = loadForCli(dataFile);
    if (!data) {
        return EXIT_USAGE;
    }
    // Labels and newlines take 23 characters and three 32-bit ints at most 33, so the text fits
    // with its NUL and length never exceeds the buffer.
    char text[100];
    const int length = std::snprintf(
        text, sizeof text, "terms %d\nrecords %d\nbytes %d\n", static_cast<int>(data->termCount),
        static_cast<int>(data->recordCount), static_cast<int>(data->textLength));
    writeOut({text, static_cast<std::size_t>(length)});
    return EXIT_FOUND;
}

}  // namespace quillarbor_cli
