// build: a thesaurus text or a MyThes file to a term data file. Messages go to standard error; on
// success nothing is printed. Nothing the user had is damaged: SOURCE is only read, OUT is checked
// first and replaced only by a complete file (output_file.h). A build that takes a while shows
// how far it got on a terminal (progress_line.h).
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "cli_commands.h"
#include "cli_support.h"
#include "lzma_file_writer.h"
#include "mythes_source.h"
#include "output_file.h"
#include "progress_line.h"
#include "regular_file.h"
#include "term_source.h"

namespace quillarbor_cli {

namespace {

// The loader holds a text of at most this many bytes, and no source larger than that is
// worth reading: it is refused before any of it is read, whatever its size claims.
constexpr std::int64_t MAX_SOURCE_BYTES = std::numeric_limits<std::int32_t>::max();

int percentOf(std::uint64_t done, std::uint64_t total) {
    return total == 0 ? 100 : static_cast<int>(done * 100 / total);
}

void reportFileError(const char* action, const char* path, const char* why) {
    printError("quillarbor-cli: cannot %s '%s': %s\n", action, path, why);
}

// The whole of an open source, never read beyond MAX_SOURCE_BYTES (a file that grows while
// it is read is cut off there and refused). Null after reporting why.
std::optional<std::string> readSource(std::FILE* file, std::int64_t size, const char* path,
                                      ProgressLine& progress) {
    std::string bytes;
    const int error =
        termdb::readWholeFile(file, size, MAX_SOURCE_BYTES, bytes, nullptr, [&](std::size_t read) {
            // A file that grew since its size was taken stays at 100 %.
            progress.report("reading",
                            percentOf(std::min<std::int64_t>(static_cast<std::int64_t>(read), size),
                                      static_cast<std::uint64_t>(size)),
                            ProgressLine::Clock::now());
        });
    if (error != 0) {
        progress.clear();
        reportFileError("read", path,
                        error < 0 ? "it is larger than the 2 GiB a term data text may hold"
                                  : std::strerror(error));
        return std::nullopt;
    }
    return bytes;
}

enum class SourceFormat { Text, TextUtf8, Mythes };

termdb::TermSource convert(const std::string& bytes, const char* source, SourceFormat format) {
    if (format == SourceFormat::Mythes) {
        return termdb::convertMythesSource(bytes, source).converted;
    }
    return termdb::convertTermSource(
        bytes, source,
        {.encoding = format == SourceFormat::TextUtf8 ? termdb::SourceEncoding::Utf8
                                                      : termdb::SourceEncoding::Cp1252});
}

int build(const char* source, const char* out, SourceFormat format) {
    const termdb::RegularFile opened = termdb::openRegularFile(source);
    const std::unique_ptr<std::FILE, termdb::FileCloser> file(opened.file);
    if (!file) {
        reportFileError("read", source,
                        opened.error != 0 ? std::strerror(opened.error) : "not a regular file");
        return EXIT_USAGE;
    }
    OutputTarget target;
    const std::string refusal = checkOutput(out, fileno(file.get()), target);
    if (!refusal.empty()) {
        reportFileError("write", out, refusal.c_str());
        return EXIT_USAGE;
    }
    ProgressLine progress = stderrProgressLine();
    const auto bytes = readSource(file.get(), opened.size, source, progress);
    if (!bytes) {
        return EXIT_USAGE;
    }

    progress.report("converting", -1, ProgressLine::Clock::now());
    const termdb::TermSource converted = convert(*bytes, source, format);
    if (!converted.warnings.empty() || !converted.ok()) {
        progress.clear();
    }
    for (const std::string& warning : converted.warnings) {
        printError("%s\n", warning.c_str());
    }
    if (!converted.ok()) {
        printError("%s\n", converted.error.c_str());
        return EXIT_USAGE;
    }

    termdb::LzmaEncodeOptions options;
    options.progress = [&progress](std::uint64_t done, std::uint64_t total) {
        progress.report("compressing", percentOf(done, total), ProgressLine::Clock::now());
    };
    const auto image = termdb::encodeLzmaAlone(converted.text, options);
    progress.report("writing", -1, ProgressLine::Clock::now());
    if (!image) {
        progress.clear();
        printError("quillarbor-cli: compressing the term data failed\n");
        return EXIT_USAGE;
    }
    const int error = replaceFile(target, *image);
    progress.clear();
    if (error != 0) {
        reportFileError("write", out, std::strerror(error));
        return EXIT_USAGE;
    }
    return EXIT_FOUND;
}

// The conversion holds the source, its tables and the text in memory at once; running out
// of it is a message like any other failure, and OUT stays as it was.
int buildCatchingMemory(const char* source, const char* out, SourceFormat format) {
    try {
        return build(source, out, format);
    } catch (const std::bad_alloc&) {
        printError("quillarbor-cli: not enough memory to build the term data from '%s'\n", source);
        return EXIT_USAGE;
    }
}

}  // namespace

int buildCommand(const char* source, const char* out, bool utf8) {
    return buildCatchingMemory(source, out, utf8 ? SourceFormat::TextUtf8 : SourceFormat::Text);
}

int buildMythesCommand(const char* source, const char* out) {
    return buildCatchingMemory(source, out, SourceFormat::Mythes);
}

}  // namespace quillarbor_cli
