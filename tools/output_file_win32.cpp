#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "output_file.h"
#include "utf16_text.h"
#include "win32_error.h"

namespace quillarbor_cli {

namespace {

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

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

}  // namespace

std::string checkOutput(const char* out, int sourceFd, OutputTarget& target) {
    target = OutputTarget{};
    target.path = out;
    target.replacement.durable = true;
    target.replacement.access = termdb::NewFileAccess::Usual;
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
    target.replacement.access = termdb::NewFileAccess::Kept;
    target.replacement.kept = {.attributes = info.dwFileAttributes};
    return "";
}

int replaceFile(const OutputTarget& target, std::string_view bytes) {
    termdb::FileReplacement file(target.path, target.replacement);
    file.write({bytes.data(), bytes.size()});
    return file.commit() ? 0 : errnoFromWin32(static_cast<unsigned long>(file.error()));
}

}  // namespace quillarbor_cli
