#include "special_files.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace test_support {

#ifndef _WIN32

std::string makeFifo(const ScratchDir& dir, std::string_view name) {
    const std::string path = dir.path() / name;
    if (mkfifo(path.c_str(), 0600) != 0) {
        std::abort();
    }
    return path;
}

std::string makeZeroDevice(const ScratchDir& dir, std::string_view name) {
    const std::string path = dir.path() / name;
    return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0 ? path : std::string();
}

std::string makeSocket(const ScratchDir& dir, std::string_view name) {
    const std::string path = dir.path() / name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        std::abort();
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The descriptor is left open on purpose: the socket node stays either way, and a
    // listening one is the nastier case.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 1) != 0) {
        std::abort();
    }
    return path;
}

#else

// Windows has no FIFOs or device nodes in the file system; the tests that need them skip.
std::string makeFifo(const ScratchDir&, std::string_view) {
    return "";
}

std::string makeZeroDevice(const ScratchDir&, std::string_view) {
    return "";
}

std::string makeSocket(const ScratchDir&, std::string_view) {
    return "";
}

#endif

std::string makeSymlink(const ScratchDir& dir, std::string_view name, const std::string& target) {
    const std::filesystem::path path = dir.path() / name;
    std::error_code error;
    std::filesystem::create_symlink(target, path, error);
    return error ? std::string() : path.string();
}

}  // namespace test_support
