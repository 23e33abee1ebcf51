// The Linux lease behind FileMapping (see file_mapping.h), and the copy where there is none.
//
// A lease break arrives as SIGIO with the leased descriptor in si_fd. The handler finds the
// mapping of that descriptor in a small table, copies its bytes into anonymous memory,
// moves the copy over the mapping with mremap (one step: a reader sees the old page or the
// copy, both alike) and gives the lease up, which lets the writer go on. Each table entry
// passes through FREE -> HELD -> (COPYING -> COPIED) -> FREE; whichever of the handler and
// FileMapping::release takes it from HELD first does the work, and release waits for a copy
// already under way on another thread.
#include "file_mapping.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace termdb {
namespace {

enum State : int { FREE, HELD, COPYING, COPIED };

struct Lease {
    std::atomic<int> state{FREE};
    std::atomic<int> fd{-1};
    void* bytes = nullptr;
    std::size_t size = 0;
};

// More than a program ever maps at once (the window holds one, and a second while it loads
// another); a mapping that finds no free entry is copied instead.
constexpr int LEASES = 8;
Lease leases[LEASES];

#ifdef F_SETLEASE
// Puts a private copy of the entry's bytes where its mapping is. Only calls that are safe in
// a signal handler.
void copyInPlace(Lease& lease) {
    void* copy =
        mmap(nullptr, lease.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy != MAP_FAILED) {
        std::memcpy(copy, lease.bytes, lease.size);
        mprotect(copy, lease.size, PROT_READ);
        if (mremap(copy, lease.size, lease.size, MREMAP_MAYMOVE | MREMAP_FIXED, lease.bytes) ==
            MAP_FAILED) {
            munmap(copy, lease.size);
        }
    }
    // Given up even when the copy could not be had: holding on would only make the writer
    // wait for the kernel to break the lease itself.
    const int fd = lease.fd.exchange(-1);
    fcntl(fd, F_SETLEASE, F_UNLCK);
    close(fd);
}

void onLeaseBreak(int, siginfo_t* info, void*) {
    const int saved = errno;
    for (Lease& lease : leases) {
        int held = HELD;
        if (lease.fd.load() == info->si_fd && lease.state.compare_exchange_strong(held, COPYING)) {
            copyInPlace(lease);
            lease.state.store(COPIED);
        }
    }
    errno = saved;
}

// Installs the handler once. False when SIGIO already has another one: the program then
// takes no leases, since a break would go to that handler.
bool leaseHandlerInstalled() {
    static bool installed = false;
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction old {};
        if (sigaction(SIGIO, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
            old.sa_handler != SIG_DFL) {
            return;
        }
        struct sigaction action {};
        action.sa_sigaction = onLeaseBreak;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        installed = sigaction(SIGIO, &action, nullptr) == 0;
    });
    return installed;
}

// Takes a read lease on fd for the mapping at bytes. Returns the entry, or -1.
int takeLease(int fd, void* bytes, std::size_t size) {
    if (!leaseHandlerInstalled()) {
        return -1;
    }
    for (int slot = 0; slot < LEASES; ++slot) {
        int free = FREE;
        Lease& lease = leases[slot];
        if (lease.state.load() != FREE || !lease.state.compare_exchange_strong(free, COPYING)) {
            continue;
        }
        lease.bytes = bytes;
        lease.size = size;
        lease.fd.store(fd);
        // HELD before the lease, so that a break right after it finds the entry ready.
        lease.state.store(HELD);
        if (fcntl(fd, F_SETSIG, SIGIO) == 0 && fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
            return slot;
        }
        lease.fd.store(-1);
        lease.state.store(FREE);
        return -1;
    }
    return -1;
}

// Ends the entry's mapping (the file's or, after a break, the copy) and frees the entry.
void endLease(int slot) {
    Lease& lease = leases[slot];
    int held = HELD;
    if (lease.state.compare_exchange_strong(held, COPYING)) {
        const int fd = lease.fd.exchange(-1);
        fcntl(fd, F_SETLEASE, F_UNLCK);
        close(fd);
    } else {
        while (lease.state.load() != COPIED) {
            sched_yield();  // a break's copy is under way on another thread
        }
    }
    munmap(lease.bytes, lease.size);
    lease.bytes = nullptr;
    lease.state.store(FREE);
}
#else
int takeLease(int, void*, std::size_t) {
    return -1;
}
void endLease(int) {}
#endif

// The general way: the whole file read into memory of the program's own. Returns null when
// it cannot be read whole.
void* readWhole(int fd, std::size_t size) {
    void* copy = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED) {
        return nullptr;
    }
    auto* out = static_cast<char*>(copy);
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = pread(fd, out + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            munmap(copy, size);
            return nullptr;
        }
        done += static_cast<std::size_t>(got);
    }
    mprotect(copy, size, PROT_READ);
    return copy;
}

}  // namespace

bool FileMapping::map(const char* path, bool ownOnly) {
    release();
    // O_NONBLOCK so that a FIFO put in the file's place cannot block the open.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool usable =
        fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uint64_t>(info.st_size) <= SIZE_MAX &&
        (!ownOnly || (info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0));
    if (!usable) {
        close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes == MAP_FAILED) {
        close(fd);
        return false;
    }
    // The lease keeps the descriptor; without one, the bytes are read instead of mapped.
    slot_ = takeLease(fd, bytes, size);
    if (slot_ < 0) {
        munmap(bytes, size);
        bytes = readWhole(fd, size);
        close(fd);
        if (bytes == nullptr) {
            return false;
        }
    }
    bytes_ = static_cast<const char*>(bytes);
    size_ = size;
    lastUsed_ = std::int64_t{info.st_atim.tv_sec} * 1000000000 + info.st_atim.tv_nsec;
    return true;
}

void FileMapping::release() {
    if (bytes_ == nullptr) {
        return;
    }
    if (slot_ >= 0) {
        endLease(slot_);
    } else {
        munmap(const_cast<char*>(bytes_), size_);
    }
    bytes_ = nullptr;
    size_ = 0;
    slot_ = -1;
}

FileMapping::~FileMapping() {
    release();
}

}  // namespace termdb
