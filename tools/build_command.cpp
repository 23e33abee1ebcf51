// build: the thesaurus text to a term data file. Messages go to standard error; on success
// nothing is printed. OUT is written to a temporary file beside it and renamed over it at the
// end, so a failed build never leaves a partial OUT behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli_commands.h"
#include "lzma_file_writer.h"
#include "term_source.h"

namespace quillarbor_cli {

namespace {

void reportFileError(const char* action, const char* path, int error) {
    std::fprintf(stderr, "quillarbor-cli: cannot %s '%s': %s\n", action, path,
                 std::strerror(error));
}

// The whole file, or nothing with *error set to the errno value.
std::optional<std::string> readWholeFile(const char* path, int* error) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        *error = EISDIR;
        return std::nullopt;
    }
    if (info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *error = errno;
            close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return bytes;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Writes bytes to a temporary file in path's folder and renames it over path. Returns 0, or
// the errno value of the step that failed; the temporary file is gone either way.
int replaceFile(const char* path, std::string_view bytes) {
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // mkostemp creates the file for its owner alone; give it the usual mode of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), path) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        return error != 0 ? error : EIO;
    }
    return 0;
}

}  // namespace

int buildCommand(const char* source, const char* out, bool utf8) {
    int error = 0;
    const auto bytes = readWholeFile(source, &error);
    if (!bytes) {
        reportFileError("read", source, error);
        return EXIT_USAGE;
    }

    const TermSource converted = convertTermSource(
        *bytes, source, {.encoding = utf8 ? SourceEncoding::Utf8 : SourceEncoding::Cp1252});
    for (const std::string& warning : converted.warnings) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    if (!converted.ok()) {
        std::fprintf(stderr, "%s\n", converted.error.c_str());
        return EXIT_USAGE;
    }

    const auto image = termdb::encodeLzmaAlone(converted.text);
    if (!image) {
        std::fprintf(stderr, "quillarbor-cli: compressing the term data failed\n");
        return EXIT_USAGE;
    }
    error = replaceFile(out, *image);
    if (error != 0) {
        reportFileError("write", out, error);
        return EXIT_USAGE;
    }
    return EXIT_FOUND;
}

}  // namespace quillarbor_cli
