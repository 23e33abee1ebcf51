/*
 * Passes a text from one process to another of the same user over a Unix domain socket, with waits
 * bounded by a deadline. Both sides derive the same path from the user and the display, so they
 * meet without prior contact. The receiving side calls listenAt once, then receive for a waiting
 * connection, finish on the connection it got, and close at the end; the sending side makes a
 * single call to send, which blocks until it is answered or time runs out. The sockets are
 * non-blocking: the helpers try the system call first and poll when it would block.
 */
#include "handover_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "handover.h"

namespace handover_socket {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<char, 4> MAGIC = {'Q', 'L', 'B', 'H'};
constexpr char TAKEN = 'T';
constexpr char DONE = 'D';

// An empty variable counts as unset, so callers need to test for nullptr alone.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// A folder of this user's that nobody else may enter or write to, and no link.
bool privateFolder(const std::string& folder) {
    // lstat does not follow a link, so a link to a folder fails S_ISDIR. The mask picks the bits
    // of group and others: mode 0700 passes, 0750 leaves 050 and fails.
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The display names as a file name: letters, digits, '.' and '-' stay, every other byte is
// written as '%' and two hex digits, so that two displays never share a name.
std::string displayKey() {
    const char* wayland = environment("WAYLAND_DISPLAY");
    const char* x11 = environment("DISPLAY");
    if (wayland == nullptr && x11 == nullptr) {
        return {};
    }
    // With "wayland-0" and ":0" this gives "wayland-0+:0" and the key "wayland-0%2b%3a0"; with X11
    // alone the key is "%2b%3a0". A '/' is escaped too, so the key stays one path component.
    const std::string names =
        std::string(wayland != nullptr ? wayland : "") + "+" + (x11 != nullptr ? x11 : "");
    std::string key;
    for (const char c : names) {
        const auto byte = static_cast<unsigned char>(c);
        if ((std::isalnum(byte) != 0 && byte < 0x80) || c == '.' || c == '-') {
            key += c;
        } else {
            constexpr const char* HEX = "0123456789abcdef";
            key += '%';
            key += HEX[byte >> 4];
            key += HEX[byte & 15];
        }
    }
    return key;
}

bool sameUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == getuid();
}

bool addressFor(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because the terminating zero needs a byte: with
    // Linux's 108 bytes, the longest path is 107.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int newSocket() {
    return socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Waits until fd is ready for events or the deadline passes; false at the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Computed anew each round, so a poll interrupted by a signal does not extend the wait.
        // The cast drops fractions: less than one millisecond left counts as passed.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left.count()));
        // An error or hang-up on fd also ends the wait here; the caller's next send or recv then
        // reports it.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool writeAll(int fd, const char* data, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer an EPIPE error instead of a SIGPIPE, which by default
        // ends the program. The :: is needed because this namespace has a send of its own.
        const ssize_t wrote = ::send(fd, data, size, MSG_NOSIGNAL);
        if (wrote > 0) {
            data += wrote;
            size -= static_cast<std::size_t>(wrote);
            continue;
        }
        const bool later = wrote < 0 && (errno == EAGAIN || errno == EINTR);
        if (!later || !waitFor(fd, POLLOUT, deadline)) {
            return false;
        }
    }
    return true;
}

bool readAll(int fd, char* data, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got > 0) {
            data += got;
            size -= static_cast<std::size_t>(got);
            continue;
        }
        // got == 0: the other end has closed.
        const bool later = got < 0 && (errno == EAGAIN || errno == EINTR);
        if (!later || !waitFor(fd, POLLIN, deadline)) {
            return false;
        }
    }
    return true;
}

bool answer(int fd, char what) {
    return ::send(fd, &what, 1, MSG_NOSIGNAL) == 1;
}

bool awaitAnswer(int fd, char what, Clock::time_point deadline) {
    char got = 0;
    return readAll(fd, &got, 1, deadline) && got == what;
}

// Whether some program listens at path now (a refused connection means nobody does).
bool someoneListens(const sockaddr_un& address) {
    const int probe = newSocket();
    if (probe < 0) {
        // Without a probe nothing is known, so the path counts as in use and listenAt leaves the
        // file alone.
        return true;
    }
    const int result = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // errno is read before close, which could overwrite it. A live listener sees the probe as a
    // connection that ends without a header, and receive returns -1 for it.
    const bool refused = result != 0 && errno == ECONNREFUSED;
    ::close(probe);
    return !refused;
}

}  // namespace

std::string socketPath() {
    const std::string key = displayKey();
    if (key.empty()) {
        return {};
    }
    std::string folder;
    const char* runtime = environment("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && privateFolder(runtime)) {
        folder = runtime;
    } else {
        folder = "/tmp/quillarbor-" + std::to_string(getuid());
        // An existing folder is accepted here because the check below decides: anyone can create
        // names in /tmp, so it may belong to another user.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return {};
        }
        if (!privateFolder(folder)) {
            return {};
        }
    }
    std::string path = folder + "/quillarbor-handover-" + key;
    sockaddr_un address{};
    return addressFor(path, address) ? path : std::string();
}

Listener listenAt(const std::string& path) {
    Listener listener;
    sockaddr_un address{};
    if (!addressFor(path, address)) {
        return listener;
    }
    const int fd = newSocket();
    if (fd < 0) {
        return listener;
    }
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    // The order of the tests below matters: errno is read before lstat can change it, and unlink
    // runs only after the probe was refused.
    if (bind(fd, raw, sizeof address) != 0) {
        struct stat existing {};
        // Only a socket that nobody listens on is taken over: never another kind of file.
        if (errno != EADDRINUSE || lstat(path.c_str(), &existing) != 0 ||
            !S_ISSOCK(existing.st_mode) || someoneListens(address) || unlink(path.c_str()) != 0 ||
            bind(fd, raw, sizeof address) != 0) {
            ::close(fd);
            return listener;
        }
    }
    struct stat bound {};
    // stat on the path, not fstat on fd: the descriptor describes the socket itself, not the file
    // in the folder that close must recognise later.
    if (listen(fd, 8) != 0 || stat(path.c_str(), &bound) != 0) {
        ::close(fd);
        return listener;
    }
    listener.fd = fd;
    listener.device = bound.st_dev;
    listener.inode = bound.st_ino;
    return listener;
}

bool send(const std::string& path, std::string_view text, int timeoutMs) {
    sockaddr_un address{};
    if (!addressFor(path, address) || text.size() > HANDOVER_TEXT_MAX) {
        return false;
    }
    const int fd = newSocket();
    if (fd < 0) {
        return false;
    }
    // One deadline covers header, text and 'T' together, so a slow reader cannot stretch the wait
    // step by step.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // A Unix socket connects at once or not at all: EAGAIN means a listener whose queue is
    // full, which is one that does not answer.
    bool taken = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 sameUser(fd);
    if (taken) {
        const auto length = static_cast<std::uint32_t>(text.size());
        std::array<char, MAGIC.size() + sizeof length> header{};
        std::memcpy(header.data(), MAGIC.data(), MAGIC.size());
        std::memcpy(header.data() + MAGIC.size(), &length, sizeof length);
        taken = writeAll(fd, header.data(), header.size(), deadline) &&
                writeAll(fd, text.data(), text.size(), deadline) &&
                awaitAnswer(fd, TAKEN, deadline);
    }
    if (taken) {
        // The result is ignored: the text has been taken, so a missing 'D' only ends the wait.
        awaitAnswer(fd, DONE, Clock::now() + std::chrono::milliseconds(timeoutMs));
    }
    ::close(fd);
    return taken;
}

int receive(int listener, std::string& text, int timeoutMs) {
    text.clear();
    const int connection = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0) {
        return -1;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::array<char, MAGIC.size() + sizeof(std::uint32_t)> header{};
    std::uint32_t length = 0;
    bool good = sameUser(connection) && readAll(connection, header.data(), header.size(), deadline);
    if (good) {
        std::memcpy(&length, header.data() + MAGIC.size(), sizeof length);
        good = std::memcmp(header.data(), MAGIC.data(), MAGIC.size()) == 0 &&
               length <= HANDOVER_TEXT_MAX;
    }
    // The buffer grows only after the length has passed its limit, so a header cannot demand more
    // memory than that. If 'T' cannot be sent the text is dropped, as the sender will not count it
    // as taken.
    if (good) {
        text.resize(length);
        good = readAll(connection, text.data(), length, deadline) && answer(connection, TAKEN);
    }
    if (!good) {
        text.clear();
        ::close(connection);
        return -1;
    }
    return connection;
}

void finish(int connection) {
    if (connection >= 0) {
        answer(connection, DONE);
        ::close(connection);
    }
}

void close(const std::string& path, Listener& listener) {
    if (listener.fd < 0) {
        return;
    }
    struct stat now {};
    // Device and inode together identify the file; if another listener has bound a new one at this
    // path, it stays.
    if (lstat(path.c_str(), &now) == 0 && now.st_dev == listener.device &&
        now.st_ino == listener.inode) {
        unlink(path.c_str());
    }
    ::close(listener.fd);
    // Resets fd to -1, so a second call returns at once instead of closing a descriptor number
    // that may have been reused.
    listener = {};
}

}  // namespace handover_socket
