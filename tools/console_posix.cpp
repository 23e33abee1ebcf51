/*
 * Hands argv on as strings and passes text to the C library's stdout and stderr; stdout is
 * buffered, so a failed write may surface only in a later writeStdout or flushStdout.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console.h"

namespace quillarbor_cli {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

bool stdoutIsTerminal() {
    static const bool terminal = isatty(fileno(stdout)) != 0;
    return terminal;
}

bool stderrIsTerminal() {
    static const bool terminal = isatty(fileno(stderr)) != 0;
    return terminal;
}

int writeStdout(std::string_view utf8) {
    if (std::fwrite(utf8.data(), 1, utf8.size(), stdout) != utf8.size()) {
        // EIO stands in when errno is 0, because a return of 0 means success.
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

int flushStdout() {
    return std::fflush(stdout) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

void writeStderr(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

}  // namespace quillarbor_cli
