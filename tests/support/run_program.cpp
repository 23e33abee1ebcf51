/*
 * Starts a program with posix_spawn, waits for it and returns its exit status with what it wrote.
 * runProgram queues file actions that set up the child's standard descriptors according to the
 * requested output, then spawns the child, reaps it and reads the output back. The capture folder
 * and the Terminal live until the call ends, because the output is read after the child has
 * exited. A failure to start comes back as status -1 with a short reason in err.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "scratch_dir.h"

// POSIX leaves this declaration to the program. Passing environ to posix_spawn gives the child the
// test's current environment, including whatever a ScopedEnv has set.
extern char** environ;

namespace test_support {

namespace {

// A pseudo-terminal in raw mode (no CR added to line ends); the child gets the terminal
// side as its standard output, the test reads what arrived from the other.
struct Terminal {
    int master = -1;
    std::string slaveName;

    bool open() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // When a step fails the descriptor may already be open; the destructor closes it.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            return false;
        }
        // ptsname returns storage that a later call may overwrite, so the name is copied.
        slaveName = ptsname(master);
        const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        if (slave < 0) {
            return false;
        }
        // The mode belongs to the terminal, not to this descriptor, so it still holds when the
        // child opens the same name later. The descriptor is closed again so that the child's side
        // can count as closed once the child has gone.
        termios mode{};
        tcgetattr(slave, &mode);
        cfmakeraw(&mode);
        tcsetattr(slave, TCSANOW, &mode);
        close(slave);
        return true;
    }

    // Everything the child wrote; the master reads EIO once the child's side is closed.
    std::string drain() const {
        std::string text;
        char buffer[4096];
        for (;;) {
            // The zero timeout makes this take what has already arrived and never wait, so it
            // belongs after waitpid. A hung-up terminal also makes poll return 1; the read then
            // yields leftover bytes first and fails afterwards, which ends the loop.
            pollfd ready{master, POLLIN, 0};
            if (poll(&ready, 1, 0) <= 0) {
                break;
            }
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

    ~Terminal() {
        if (master >= 0) {
            close(master);
        }
    }
};

}  // namespace

// Every kind of output can be set up here, so the argument is ignored.
std::string unavailableOutput(StandardOutput) {
    return "";
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir, StandardOutput output) {
    // Output goes to files rather than pipes, so a chatty program cannot block on a full pipe.
    const ScratchDir capture;
    const std::string outPath = (capture.path() / "out").string();
    const std::string errPath = (capture.path() / "err").string();
    // Resolved against the test's own working directory, before the child changes to workingDir.
    // posix_spawn does not search PATH.
    const std::string absolute = std::filesystem::absolute(program).string();

    // argv holds bare pointers into absolute and args, which both outlive the spawn, and must end
    // with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(absolute.c_str()));
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    Terminal terminal;
    switch (output) {
        case StandardOutput::File:
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            break;
        case StandardOutput::Full:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case StandardOutput::Closed:
            posix_spawn_file_actions_addclose(&actions, 1);
            break;
        case StandardOutput::PipeClosed:
        case StandardOutput::PipeClosedNoSignal:
            // The reader is closed before the child starts, so even its first write finds no
            // reader. Both ends are close-on-exec; the copy that dup2 makes as descriptor 1 is
            // not, so that one stays open in the child.
            if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
                return {-1, "", "pipe failed"};
            }
            close(pipeEnds[0]);
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            break;
        case StandardOutput::ReadOnly:
            // O_CREAT is needed because the capture folder starts empty and opening a missing file
            // would fail.
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_RDONLY | O_CREAT,
                                             0600);
            break;
        case StandardOutput::Terminal:
            if (!terminal.open()) {
                return {-1, "", "no pseudo-terminal"};
            }
            posix_spawn_file_actions_addopen(&actions, 1, terminal.slaveName.c_str(), O_WRONLY, 0);
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order they were added, so the change of folder comes after the
    // redirections.
    if (!workingDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    }
    // An ignored signal stays ignored across exec; the parent ignores SIGPIPE only while it
    // starts the child.
    struct sigaction previous {};
    if (output == StandardOutput::PipeClosedNoSignal) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous);
    }
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, absolute.c_str(), &actions, nullptr, argv.data(), environ);
    if (output == StandardOutput::PipeClosedNoSignal) {
        sigaction(SIGPIPE, &previous, nullptr);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end; it is still -1 unless a pipe was made.
    if (pipeEnds[1] >= 0) {
        close(pipeEnds[1]);
    }
    if (spawned != 0) {
        return {-1, "", "spawn failed"};
    }
    // A program that exits with 3 gives 3, while one killed by a signal, such as SIGPIPE under
    // PipeClosed, gives -1.
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    const std::string out = output == StandardOutput::Terminal ? terminal.drain()
                            : output == StandardOutput::File   ? readFile(outPath)
                                                               : "";
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, out, readFile(errPath)};
}

}  // namespace test_support
