// Starting another program on Windows: our own search (the working directory, then each
// directory of PATH, then the caller's last folder), then CreateProcessW with that explicit path,
// so that Windows' own search order (the program's folder, the system folders) plays no part. No
// handles are inherited and nothing is waited for. Errors are C runtime error numbers, so that the
// text for a missing program is "No such file or directory", as on every other platform.
#include "process_start.h"

#include <cerrno>
#include <string>

#include "platform.h"
#include "utf16_text.h"
#include "wide_text.h"

namespace {

// A UTF-8 path as UTF-16; empty for null or invalid UTF-8.
std::wstring widePath(const char* utf8) {
    std::wstring out;
    if (utf8 == nullptr || !utf16::widen(utf8, out)) {
        return {};
    }
    return out;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring joined(std::wstring folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        folder += L'\\';
    }
    return folder + name;
}

// The program's path, or empty when it is found nowhere.
std::wstring findProgram(const std::wstring& name, const std::wstring& lastFolder) {
    if (name.find_first_of(L"\\/:") != std::wstring::npos) {
        return isFile(name) ? name : std::wstring();
    }
    std::wstring here(MAX_PATH, L'\0');
    here.resize(GetCurrentDirectoryW(static_cast<DWORD>(here.size()), here.data()));
    if (isFile(joined(here, name))) {
        return joined(here, name);
    }
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring path(size, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(L';', start);
        if (end == std::wstring::npos) {
            end = path.size();
        }
        std::wstring folder = path.substr(start, end - start);
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
            folder = folder.substr(1, folder.size() - 2);
        }
        if (!folder.empty() && isFile(joined(folder, name))) {
            return joined(folder, name);
        }
        start = end + 1;
    }
    if (!lastFolder.empty() && isFile(joined(lastFolder, name))) {
        return joined(lastFolder, name);
    }
    return {};
}

// One argument as CommandLineToArgvW reads it back: quoted when it needs to be, with the
// backslashes before a quote doubled.
void appendArgument(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) {
        line += L' ';
    }
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// Windows' error for a failed start, as the C runtime's error number.
int errorNumberOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
            return ENOEXEC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        default:
            return EINVAL;
    }
}

}  // namespace

int StartProcess(const char* program, const char* const argv[], const char* lastFolder) {
    const std::wstring found = findProgram(toWide(program), widePath(lastFolder));
    if (found.empty()) {
        return ENOENT;
    }
    std::wstring commandLine;
    for (const char* const* argument = argv; argument != nullptr && *argument != nullptr;
         ++argument) {
        appendArgument(commandLine, toWide(*argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(found.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return errorNumberOf(GetLastError());
    }
    // Nothing of the started program is kept.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
