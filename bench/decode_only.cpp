// The floor of the window's start: read and decode termData.lzma from the working folder, as
// the program's load does, and nothing else. The Windows start-up benchmark runs it under
// Wine beside Quillarbor.exe, so that Wine's own start is on both sides.
#include <cstdint>
#include <cstdlib>

#include "lzma_file.h"

int main() {
    std::int32_t length = 0;
    std::int32_t code = 0;
    const char* text = nullptr;
    char* decoded = termdb::readLzmaFile("termData.lzma", length, code, text);
    std::free(decoded);
    return decoded != nullptr ? 0 : 1;
}
