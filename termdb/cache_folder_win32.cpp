// The cache folder on Windows (see cache_folder.h): %LOCALAPPDATA%\Quillarbor. Every name
// goes through the wide API, so a profile path outside the ANSI code page (C:\Users\Юзер)
// works like any other. Windows files have no owner check here: the per-user profile folder
// already keeps other users out.
#include <windows.h>

#include <cstdlib>

#include "cache_folder.h"
#include "file_time_win32.h"
#include "utf16_text.h"

namespace termdb {
namespace {

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Whether path names a place independent of the working directory: a drive's root and on
// ("C:\..."), or a network or device path ("\\server\...", "\\?\...").
bool isAbsolute(const std::wstring& path) {
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        return true;
    }
    return path.size() >= 3 &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
           path[1] == L':' && isSeparator(path[2]);
}

// CreateDirectoryW that accepts a folder that is already there (a link to one too), but not
// a file of that name.
bool makeFolder(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string cacheFolder() {
    // The wide environment: the ANSI one holds a profile path outside the code page as '?'.
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr) {
        return {};
    }
    std::wstring base = local;
    while (base.size() > 3 && isSeparator(base.back())) {
        base.pop_back();
    }
    if (!isAbsolute(base)) {
        return {};
    }
    // The base may not exist yet (a test's scratch profile); the program makes it, as it
    // does its own folder in it.
    const std::wstring folder = base + (isSeparator(base.back()) ? L"" : L"\\") + L"Quillarbor";
    if (!makeFolder(base) || !makeFolder(folder)) {
        return {};
    }
    // The callers take the folder as UTF-8 and widen it again for every file in it: a name
    // that does not come back the same (an unpaired surrogate) would reach another folder.
    std::string utf8 = utf16::narrow(folder);
    std::wstring back;
    if (!utf16::widen(utf8, back) || back != folder) {
        return {};
    }
    return utf8;
}

std::vector<FolderEntry> listFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    std::wstring pattern;
    if (!utf16::widen(folder, pattern) || pattern.empty()) {
        return entries;
    }
    pattern += isSeparator(pattern.back()) ? L"*" : L"\\*";
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        // Regular files only: no folders, and no links or junctions, which may lead anywhere.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
            0) {
            entries.push_back({utf16::narrow(found.cFileName),
                               nanosecondsSince1970(found.ftLastAccessTime),
                               nanosecondsSince1970(found.ftLastWriteTime)});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

bool removeFile(const std::string& path) {
    std::wstring wide;
    return utf16::widen(path, wide) && DeleteFileW(wide.c_str()) != 0;
}

void markUsed(const std::string& path) {
    std::wstring wide;
    if (!utf16::widen(path, wide)) {
        return;
    }
    // Attributes only: this open is let in beside a mapping of the file, which shares no
    // writing of the file's data.
    const HANDLE file = CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    SetFileTime(file, nullptr, &now, nullptr);  // the access time alone
    CloseHandle(file);
}

}  // namespace termdb
