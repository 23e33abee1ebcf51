// FileIdentity on Windows (see file_identity.h): the volume serial number and the file index
// say which file it is, as a device and an inode number do on POSIX; the last write time and
// the change time, which the system sets on every change to the file's data or attributes,
// whether it has changed.
#include <io.h>
#include <windows.h>

#include <cstdint>

#include "file_identity.h"
#include "file_time_win32.h"

namespace termdb {

bool identifyFile(std::FILE* file, FileIdentity& out) {
    const intptr_t osHandle = _get_osfhandle(_fileno(file));
    if (osHandle == -1) {
        return false;
    }
    const auto handle = reinterpret_cast<HANDLE>(osHandle);
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!GetFileInformationByHandle(handle, &info) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times)) {
        return false;
    }
    out.device = info.dwVolumeSerialNumber;
    out.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | std::uint64_t{info.nFileIndexLow};
    out.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) |
                                         std::uint64_t{info.nFileSizeLow});
    out.modified = nanosecondsSince1970(times.LastWriteTime.QuadPart);
    out.changed = nanosecondsSince1970(times.ChangeTime.QuadPart);
    return true;
}

std::int64_t wallClockNow() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return nanosecondsSince1970(now);
}

}  // namespace termdb
