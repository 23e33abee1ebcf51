// Starting another program with posix_spawn, from an explicit path that our own search found:
// posix_spawnp's search would take an empty PATH entry as the working directory.
#include "process_start.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

bool isAbsolute(std::string_view folder) {
    return !folder.empty() && folder.front() == '/';
}

// A spawn's file actions, released however the start ends.
class FileActions {
  public:
    FileActions() { ready_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ready_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    // 0, or the error that keeps the child from changing into folder.
    int changeInto(const char* folder) {
        if (!ready_) {
            return ENOMEM;
        }
        return posix_spawn_file_actions_addchdir_np(&actions_, folder);
    }
    const posix_spawn_file_actions_t* get() const { return ready_ ? &actions_ : nullptr; }

  private:
    posix_spawn_file_actions_t actions_{};
    bool ready_ = false;
};

// Nobody waits for the started program, so a thread of its own collects its exit status
// when it ends; otherwise it would stay behind as a zombie until the program ends.
void reapWhenDone(pid_t pid) {
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

std::vector<std::string> SearchPathFolders() {
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return folders;
    }
    std::string_view rest(path);
    for (;;) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (isAbsolute(entry)) {
            folders.emplace_back(entry);
        }
        if (colon == std::string_view::npos) {
            return folders;
        }
        rest.remove_prefix(colon + 1);
    }
}

std::vector<std::string> SystemProgramFolders() {
    return {};
}

int StartProcess(const char* program, const char* const argv[],
                 std::span<const std::string> folders, const char* workingDirectory) {
    const std::string_view name(program);
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return EINVAL;
    }
    FileActions actions;
    if (workingDirectory != nullptr && *workingDirectory != '\0') {
        if (const int error = actions.changeInto(workingDirectory); error != 0) {
            return error;
        }
    }
    // posix_spawn takes the argument strings as non-const for historical reasons only; it
    // does not change them.
    auto* args = const_cast<char* const*>(argv);
    int firstError = ENOENT;
    for (const std::string& folder : folders) {
        if (!isAbsolute(folder)) {
            continue;
        }
        const std::string candidate =
            folder.back() == '/' ? folder + program : folder + "/" + program;
        pid_t pid = 0;
        const int error =
            posix_spawn(&pid, candidate.c_str(), actions.get(), nullptr, args, environ);
        if (error == 0) {
            reapWhenDone(pid);
            return 0;
        }
        // A copy that is there but cannot start says more than "not found" in later folders.
        if (firstError == ENOENT && error != ENOTDIR) {
            firstError = error;
        }
    }
    return firstError;
}
