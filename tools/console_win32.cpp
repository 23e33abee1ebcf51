#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>

#include "console.h"
#include "utf16_text.h"
#include "win32_error.h"

namespace quillarbor_cli {

namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// A console takes UTF-16 text, and "\r\n" to end a line.
int writeConsole(HANDLE console, std::string_view utf8) {
    std::wstring wide;
    if (!utf16::widen(utf8, wide)) {
        return EILSEQ;
    }
    std::wstring lines;
    lines.reserve(wide.size() + wide.size() / 16);
    for (const wchar_t c : wide) {
        if (c == L'\n') {
            lines += L'\r';
        }
        lines += c;
    }
    std::wstring_view left = lines;
    while (!left.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(left.size(), 1 << 14));
        DWORD written = 0;
        if (!WriteConsoleW(console, left.data(), chunk, &written, nullptr)) {
            return errnoFromWin32(GetLastError());
        }
        if (written == 0) {
            return EIO;
        }
        left.remove_prefix(written);
    }
    return 0;
}

// A file or a pipe gets the bytes as they are. A process started without the handle has
// none at all, which is what a closed descriptor is on POSIX.
int writeBytes(HANDLE handle, std::string_view bytes) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return EBADF;
    }
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            return errnoFromWin32(GetLastError());
        }
        if (written == 0) {
            return EIO;
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

int writeTo(HANDLE handle, std::string_view utf8) {
    return isConsole(handle) ? writeConsole(handle, utf8) : writeBytes(handle, utf8);
}

// Standard output's text not yet written; whole texts only, so that it is always valid
// UTF-8 when a console's conversion takes it.
std::string pending;
constexpr std::size_t FLUSH_AT = 1 << 16;

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        arguments.push_back(utf16::narrow(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

bool stdoutIsTerminal() {
    static const bool console = isConsole(GetStdHandle(STD_OUTPUT_HANDLE));
    return console;
}

bool stderrIsTerminal() {
    static const bool console = isConsole(GetStdHandle(STD_ERROR_HANDLE));
    return console;
}

int writeStdout(std::string_view utf8) {
    pending += utf8;
    return pending.size() >= FLUSH_AT ? flushStdout() : 0;
}

int flushStdout() {
    // Nothing to write is no failure, even without a standard output.
    if (pending.empty()) {
        return 0;
    }
    const int error = writeTo(GetStdHandle(STD_OUTPUT_HANDLE), pending);
    pending.clear();
    return error;
}

void writeStderr(std::string_view utf8) {
    static_cast<void>(writeTo(GetStdHandle(STD_ERROR_HANDLE), utf8));
}

}  // namespace quillarbor_cli
