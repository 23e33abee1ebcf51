// FileReplacement on Windows (see file_replacement.h): the new content goes into a file of
// this writer's own beside path, made with CREATE_NEW, and MoveFileExW puts it in path's
// place in one step. Windows files have no mode bits; the file takes the folder's access
// rights, which for the per-user cache folder are the user's alone.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "file_replacement.h"
#include "utf16_text.h"

namespace termdb {
namespace {

// How many names a writer tries before it gives up: a name is taken only by another
// temporary file, which is rare, let alone this many in a row.
constexpr int NAME_TRIES = 64;

// Counts the names this process has tried, so that no two of its writers try the same.
std::atomic<std::uint32_t> namesTried{0};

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

bool writeAll(HANDLE file, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 24));
        DWORD written = 0;
        if (!WriteFile(file, p, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        p += written;
        size -= written;
    }
    return true;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : path_(path) {
    // CREATE_NEW gives each writer a file of its own, so two programs writing at once never
    // mix their bytes; whichever moves its file last wins, and both files are whole.
    for (int attempt = 0; attempt < NAME_TRIES && file_ == nullptr; ++attempt) {
        std::string name = path + "." + nameTail();
        std::wstring wide;
        if (!utf16::widen(name, wide)) {
            break;
        }
        const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            file_ = file;
            temporary_ = std::move(name);
        } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            break;  // another name would fail the same way
        }
    }
    ok_ = file_ != nullptr;  // with no file made, temporary_ stays empty
}

bool FileReplacement::write(const FilePiece& piece) {
    ok_ = ok_ && writeAll(file_, piece.bytes, piece.size);
    return ok_;
}

bool FileReplacement::commit() {
    if (file_ != nullptr) {
        ok_ = CloseHandle(file_) != 0 && ok_;
        file_ = nullptr;
        std::wstring from;
        std::wstring to;
        ok_ = ok_ && utf16::widen(temporary_, from) && utf16::widen(path_, to) &&
              MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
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
