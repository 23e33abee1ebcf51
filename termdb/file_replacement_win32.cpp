// FileReplacement on Windows (see file_replacement.h): the new content goes into a file of
// this writer's own beside path, made with CREATE_NEW, and MoveFileExW puts it in path's
// place in one step. Windows files have no mode bits; the file takes the folder's access
// rights, which for the per-user cache folder are the user's alone, and an existing file's
// attributes when the options keep them.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "file_replacement.h"
#include "utf16_text.h"

namespace termdb {
namespace {

// How many names a writer tries before it gives up: a name is taken only by another
// temporary file, which is rare, let alone this many in a row.
constexpr int NAME_TRIES = 64;

// Counts the names this process has tried, so that no two of its writers try the same.
std::atomic<std::uint32_t> namesTried{0};

// The attributes that a replaced file hands on to the file that replaces it.
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The attributes the temporary file is made with, which the move carries into path's place.
DWORD newFileAttributes(const ReplacementOptions& options) {
    const DWORD kept =
        options.access == NewFileAccess::Kept ? options.kept.attributes & KEPT_ATTRIBUTES : 0;
    return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

// The six characters after path's '.': six hex digits of a number that the process id and
// the clock make different for each process, and the count different for each try.
std::string nameTail() {
    static const std::uint32_t processStart =
        GetCurrentProcessId() * 2654435761u ^ static_cast<std::uint32_t>(GetTickCount64());
    // An odd step runs through all 2^24 tails before it repeats one.
    const std::uint32_t value = (processStart + namesTried.fetch_add(1) * 40503u) & 0xFFFFFFu;
    char tail[7];
    std::snprintf(tail, sizeof tail, "%06x", static_cast<unsigned>(value));
    return tail;
}

// Writes all of the bytes; false with the last error set when a write failed.
bool writeAll(HANDLE file, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 24));
        DWORD written = 0;
        if (!WriteFile(file, p, chunk, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        p += written;
        size -= written;
    }
    return true;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path, const ReplacementOptions& options)
    : path_(path), durable_(options.durable) {
    // CREATE_NEW gives each writer a file of its own, so two programs writing at once never
    // mix their bytes; whichever moves its file last wins, and both files are whole.
    const DWORD attributes = newFileAttributes(options);
    DWORD error = ERROR_FILE_EXISTS;  // what is left when every name was taken
    for (int attempt = 0; attempt < NAME_TRIES && file_ == nullptr; ++attempt) {
        std::string name = path + "." + nameTail();
        std::wstring wide;
        if (!utf16::widen(name, wide)) {
            error = ERROR_NO_UNICODE_TRANSLATION;
            break;
        }
        const HANDLE file =
            CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            file_ = file;
            temporary_ = std::move(name);
        } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            error = GetLastError();
            break;  // another name would fail the same way
        }
    }
    ok_ = file_ != nullptr;  // with no file made, temporary_ stays empty
    if (!ok_) {
        error_ = static_cast<int>(error);
    }
}

void FileReplacement::fail(int error) {
    ok_ = false;
    if (error_ == 0) {
        error_ = error != 0 ? error : static_cast<int>(ERROR_WRITE_FAULT);
    }
}

bool FileReplacement::write(const FilePiece& piece) {
    if (ok_ && !writeAll(file_, piece.bytes, piece.size)) {
        fail(static_cast<int>(GetLastError()));
    }
    return ok_;
}

bool FileReplacement::commit() {
    if (file_ != nullptr) {
        if (ok_ && durable_ && !FlushFileBuffers(file_)) {
            fail(static_cast<int>(GetLastError()));
        }
        if (!CloseHandle(file_)) {
            fail(static_cast<int>(GetLastError()));
        }
        file_ = nullptr;
        std::wstring from;
        std::wstring to;
        if (ok_ && (!utf16::widen(temporary_, from) || !utf16::widen(path_, to))) {
            fail(static_cast<int>(ERROR_NO_UNICODE_TRANSLATION));
        }
        // The write-through move returns only once the new name is on the disk.
        const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable_ ? MOVEFILE_WRITE_THROUGH : 0);
        if (ok_ && !MoveFileExW(from.c_str(), to.c_str(), flags)) {
            fail(static_cast<int>(GetLastError()));
        }
    }
    discard();
    return ok_;
}

void FileReplacement::discard() {
    if (file_ != nullptr) {
        CloseHandle(file_);
        file_ = nullptr;
        ok_ = false;
    }
    std::wstring wide;
    if (!ok_ && !temporary_.empty() && utf16::widen(temporary_, wide)) {
        DeleteFileW(wide.c_str());
    }
    temporary_.clear();
}

FileReplacement::~FileReplacement() {
    discard();
}

void ignoreFileSizeSignal() {}

}  // namespace termdb
