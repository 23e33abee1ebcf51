#include "process_start.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

int spawn(pid_t& pid, const char* program, const char* const argv[], bool searchPath) {
    // posix_spawn takes the argument strings as non-const for historical reasons only; it
    // does not change them.
    auto* args = const_cast<char* const*>(argv);
    return searchPath ? posix_spawnp(&pid, program, nullptr, nullptr, args, environ)
                      : posix_spawn(&pid, program, nullptr, nullptr, args, environ);
}

// Nobody waits for the started program, so a thread of its own collects its exit status
// when it ends; otherwise it would stay behind as a zombie until the program ends.
void reapWhenDone(pid_t pid) {
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

int StartProcess(const char* program, const char* const argv[], const char* lastFolder) {
    pid_t pid = 0;
    // The plain name first: a name without '/' is then taken in the working directory.
    int error = spawn(pid, program, argv, false);
    if (error != 0 && std::strchr(program, '/') == nullptr) {
        int laterError = spawn(pid, program, argv, true);
        if (laterError == ENOENT && lastFolder != nullptr && *lastFolder != '\0') {
            const std::string inFolder = std::string(lastFolder) + "/" + program;
            laterError = spawn(pid, inFolder.c_str(), argv, false);
        }
        // A program found in the working directory that failed to start says more than
        // "not found" in the places after it.
        error = laterError == ENOENT && error != ENOENT ? error : laterError;
    }
    if (error == 0) {
        reapWhenDone(pid);
    }
    return error;
}
