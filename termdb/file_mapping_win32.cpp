// FileMapping on Windows (see file_mapping.h): the file is opened without write sharing and
// that handle is kept for as long as the view lives. While it is open, Windows refuses every
// other open for writing, so nobody can change or truncate the mapped bytes. Delete sharing
// keeps the open handle from being the reason a removal or a rename over the file is refused
// (Windows itself may still refuse either while the view exists: the file then stays).
#include <windows.h>

#include <cstdint>
#include <string>

#include "file_mapping.h"
#include "file_time_win32.h"
#include "utf16_text.h"

namespace termdb {

bool FileMapping::map(const char* path, bool) {
    release();
    std::wstring wide;
    if (!utf16::widen(path, wide)) {
        return false;
    }
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // A device (NUL, CON, a pipe) opens as a file too; only a file on a disk is taken.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool usable = GetFileType(file) == FILE_TYPE_DISK &&
                        GetFileInformationByHandle(file, &info) &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    const std::uint64_t size =
        (std::uint64_t{info.nFileSizeHigh} << 32) | std::uint64_t{info.nFileSizeLow};
    if (!usable || size == 0 || size > SIZE_MAX) {
        CloseHandle(file);
        return false;
    }
    void* bytes = nullptr;
    const HANDLE section = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (section != nullptr) {
        bytes = MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0);
        CloseHandle(section);  // the view holds the section
    }
    if (bytes == nullptr) {
        CloseHandle(file);
        return false;
    }
    bytes_ = static_cast<const char*>(bytes);
    size_ = static_cast<std::size_t>(size);
    lastUsed_ = nanosecondsSince1970(info.ftLastAccessTime);
    file_ = file;
    return true;
}

void FileMapping::release() {
    if (bytes_ == nullptr) {
        return;
    }
    UnmapViewOfFile(bytes_);
    CloseHandle(file_);
    bytes_ = nullptr;
    size_ = 0;
    file_ = nullptr;
}

FileMapping::~FileMapping() {
    release();
}

}  // namespace termdb
