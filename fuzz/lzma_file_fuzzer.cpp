// Fuzz target: arbitrary bytes as a .lzma file, read back by readLzmaFile.
//
// Besides the sanitizers' findings, a call that breaks the reader's contract (a code or
// text outside its table, a result that disagrees with the code, a decoded length beyond
// the announced size) stops the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "lzma_file.h"
#include "lzma_file_writer.h"

namespace {

// The reader allocates the announced size; larger ones are cut to this so that runs stay
// fast. Sizes beyond the 32-bit count are left alone: they fail before any allocation.
constexpr std::uint64_t MAX_ANNOUNCED = 1 << 20;

// One file per process, in memory where the system offers it; removed at exit.
const char* scratchFile() {
    static char path[4096];
    if (path[0] == '\0') {
        const std::filesystem::path dir = std::filesystem::is_directory("/dev/shm")
                                              ? std::filesystem::path("/dev/shm")
                                              : std::filesystem::temp_directory_path();
        const std::string file =
            (dir / ("quillarbor-fuzz-" + std::to_string(getpid()) + ".lzma")).string();
        std::snprintf(path, sizeof path, "%s", file.c_str());
        std::atexit([] { std::remove(path); });
    }
    return path;
}

bool hasText(const char* text, const char* expected) {
    return std::strcmp(text, expected) == 0;
}

bool textFitsCode(std::int32_t code, const char* text) {
    switch (code) {
        case termdb::LZMA_FILE_OK:
            return hasText(text, "");
        case termdb::LZMA_FILE_CANNOT_OPEN:
            return hasText(text, "Cannot open input file");
        case termdb::LZMA_FILE_CANNOT_READ:
            return hasText(text, "Cannot read input file");
        case termdb::LZMA_FILE_EOS_MARKER:
            return hasText(text, "Stream with EOS marker is not supported");
        case termdb::LZMA_FILE_BAD_PROPS_OR_MEM:
            return hasText(text, "Incorrect stream properties") ||
                   hasText(text, "Cannot allocate memory");
        case termdb::LZMA_FILE_DECODING:
            return hasText(text, "\nDecoding error = 1");
        default:
            return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    std::uint64_t announced = 0;
    if (bytes.size() >= termdb::LZMA_HEADER_SIZE) {
        announced = termdb::lzmaAnnouncedSize(bytes.data());
        if (announced > MAX_ANNOUNCED && announced <= INT32_MAX) {
            announced = MAX_ANNOUNCED;
            termdb::setLzmaAnnouncedSize(bytes.data(), announced);
        }
    }

    std::FILE* out = std::fopen(scratchFile(), "wb");
    if (out == nullptr) {
        std::abort();
    }
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
    }
    std::fclose(out);

    std::int32_t length = -1;
    std::int32_t code = -1;
    const char* text = nullptr;
    char* result = termdb::readLzmaFile(scratchFile(), length, code, text);

    if (text == nullptr || !textFitsCode(code, text)) {
        std::abort();
    }
    if (result != nullptr) {
        if (code != 0 || length < 0 || static_cast<std::uint64_t>(length) > announced) {
            std::abort();
        }
        // Touch every decoded byte so that a short buffer shows up.
        volatile unsigned char sink = 0;
        for (std::int32_t i = 0; i < length; ++i) {
            sink = sink ^ static_cast<unsigned char>(result[i]);
        }
        std::free(result);
    } else if (code == 0 ? announced != 0 || length != 0 : length != -1) {
        // Null with code 0 only for an announced size of 0; failures leave the length alone.
        std::abort();
    }
    return 0;
}
