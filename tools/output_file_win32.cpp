#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "output_file.h"
#include "utf16_text.h"
#include "win32_error.h"

namespace quillarbor_cli {

namespace {

// The attributes an existing OUT hands on to the file that replaces it.
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes the handle now; false when closing failed.
    bool close() {
        const bool closed = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

std::string reason(int error) {
    return std::strerror(error);
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// The path of the file an open handle refers to, links resolved; "" when it cannot be had.
std::string finalPath(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return "";
        }
        if (length < buffer.size()) {
            return utf16::narrow({buffer.data(), length});
        }
        buffer.resize(length + 1);
    }
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 24));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::string checkOutput(const char* out, int sourceFd, OutputTarget& target) {
    target = OutputTarget{};
    target.path = out;
    std::wstring wide;
    if (!utf16::widen(out, wide)) {
        return reason(EILSEQ);
    }
    // Only the attributes are asked for, so that neither a file held open by another
    // program nor the source itself stands in the way; folders open only with backup
    // semantics.
    const Handle file(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return reason(errnoFromWin32(error));
        }
        // The name itself, not followed: a link whose target is missing.
        const DWORD own = GetFileAttributesW(wide.c_str());
        if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return "OUT is a symbolic link to nothing";
        }
        // A name that does not exist yet is simply created (a missing folder fails later,
        // with the system's own words).
        return "";
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return "OUT exists and is not a regular file";
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) {
        return reason(errnoFromWin32(GetLastError()));
    }
    BY_HANDLE_FILE_INFORMATION source{};
    const auto sourceHandle = reinterpret_cast<HANDLE>(_get_osfhandle(sourceFd));
    if (sourceHandle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(sourceHandle, &source) &&
        sameFile(source, info)) {
        return "OUT is the same file as SOURCE";
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return reason(EISDIR);
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return "OUT is read-only";
    }
    // The file behind a link is replaced, so that the link itself stays a link.
    const DWORD own = GetFileAttributesW(wide.c_str());
    if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        target.path = finalPath(file.get());
        if (target.path.empty()) {
            return "OUT is a symbolic link that cannot be followed";
        }
    }
    target.exists = true;
    target.attributes = info.dwFileAttributes & KEPT_ATTRIBUTES;
    return "";
}

int replaceFile(const OutputTarget& target, std::string_view bytes) {
    std::wstring final;
    if (!utf16::widen(target.path, final)) {
        return EILSEQ;
    }
    const DWORD attributes = target.attributes != 0 ? target.attributes : FILE_ATTRIBUTE_NORMAL;
    // A fresh name beside OUT: CREATE_NEW fails when the name is taken, so the file that is
    // created is ours alone.
    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    const unsigned long long seed =
        GetTickCount64() ^ (GetCurrentProcessId() * 0x9E3779B97F4A7C15ull);
    for (unsigned attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[16];
        swprintf(suffix, 16, L".%06llx", (seed + attempt * 7919ull) & 0xFFFFFFull);
        temporary = final + suffix;
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes,
                              nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            return errnoFromWin32(GetLastError());
        }
    }
    Handle file(created);
    if (!file.valid()) {
        return EEXIST;
    }
    bool written = writeAll(file.get(), bytes) && FlushFileBuffers(file.get());
    DWORD error = written ? ERROR_SUCCESS : GetLastError();
    if (!file.close() && written) {
        written = false;
        error = GetLastError();
    }
    if (written && !MoveFileExW(temporary.c_str(), final.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        error = GetLastError();
    }
    if (!written) {
        DeleteFileW(temporary.c_str());
        return error != ERROR_SUCCESS ? errnoFromWin32(error) : EIO;
    }
    return 0;
}

}  // namespace quillarbor_cli
