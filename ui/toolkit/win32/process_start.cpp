// Starting another program on Windows: our own search of the caller's folders, then
// CreateProcessW with that explicit path, so that Windows' own search order (which begins with
// the working directory) plays no part. No handles are inherited and nothing is waited for.
// Errors are C runtime error numbers, so that the text for a missing program is "No such file
// or directory", as on every other platform.
#include "process_start.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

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

// Whether folder names one folder whatever the working directory and drive: "C:\x" and
// "\\server\share" do; "", ".", "x", "\x" (the current drive's root) and "C:x" (the
// current folder of drive C) do not.
bool isAbsolute(const std::wstring& folder) {
    return !folder.empty() && std::filesystem::path(folder).is_absolute();
}

// A folder that GetSystemDirectoryW or GetWindowsDirectoryW writes, as UTF-8; empty when the
// call fails.
template <typename Query>
std::string systemFolder(Query query) {
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = query(folder.data(), static_cast<UINT>(folder.size()));
    if (length >= folder.size()) {
        // Too small: length is the size needed, with the terminating NUL.
        folder.resize(length);
        length = query(folder.data(), static_cast<UINT>(folder.size()));
    }
    if (length == 0 || length >= folder.size()) {
        return {};
    }
    folder.resize(length);
    return utf16::narrow(folder);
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

std::vector<std::string> SearchPathFolders() {
    std::vector<std::string> folders;
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0) {
        return folders;
    }
    std::wstring path(size, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
    std::wstring_view rest(path);
    for (;;) {
        const std::size_t semicolon = rest.find(L';');
        std::wstring folder(rest.substr(0, semicolon));
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
            folder = folder.substr(1, folder.size() - 2);
        }
        if (isAbsolute(folder)) {
            folders.push_back(utf16::narrow(folder));
        }
        if (semicolon == std::wstring_view::npos) {
            return folders;
        }
        rest.remove_prefix(semicolon + 1);
    }
}

std::vector<std::string> SystemProgramFolders() {
    std::vector<std::string> folders;
    for (std::string folder :
         {systemFolder(GetSystemDirectoryW), systemFolder(GetWindowsDirectoryW)}) {
        if (!folder.empty()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

int StartProcess(const char* program, const char* const argv[],
                 std::span<const std::string> folders, const char* workingDirectory) {
    const std::wstring name = toWide(program);
    if (name.empty() || name.find_first_of(L"\\/:") != std::wstring::npos) {
        return EINVAL;
    }
    std::wstring commandLine;
    for (const char* const* argument = argv; argument != nullptr && *argument != nullptr;
         ++argument) {
        appendArgument(commandLine, toWide(*argument));
    }
    const std::wstring startIn = widePath(workingDirectory);
    int firstError = ENOENT;
    for (const std::string& folder : folders) {
        const std::wstring wideFolder = widePath(folder.c_str());
        if (!isAbsolute(wideFolder) || !isFile(joined(wideFolder, name))) {
            continue;
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, so each try gets a fresh copy.
        std::wstring line = commandLine;
        if (CreateProcessW(joined(wideFolder, name).c_str(), line.data(), nullptr, nullptr, FALSE,
                           0, nullptr, startIn.empty() ? nullptr : startIn.c_str(), &startup,
                           &process)) {
            // Nothing of the started program is kept.
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return 0;
        }
        // A copy that is there but cannot start says more than "not found" in later folders.
        if (firstError == ENOENT) {
            firstError = errorNumberOf(GetLastError());
        }
    }
    return firstError;
}
