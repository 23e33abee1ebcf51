// Running a real program from a test and collecting what it wrote.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct ProgramResult {
    int status;  // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Where the program's standard output goes.
enum class StandardOutput {
    File,                // a file, read back into ProgramResult::out
    Full,                // /dev/full: every write fails with ENOSPC
    Closed,              // no standard output at all
    PipeClosed,          // a pipe whose reader has gone (SIGPIPE as the program left it)
    PipeClosedNoSignal,  // the same with SIGPIPE ignored, so writes fail with EPIPE
    Terminal,            // a pseudo-terminal in raw mode, read back into out
    ReadOnly,            // a file opened for reading only: every write fails
};

// Why this system cannot give a program that output ("" when it can): Windows has no device
// that is always full, no SIGPIPE, and no pseudo-terminal to read a console's bytes from.
std::string unavailableOutput(StandardOutput output);

// Runs program with args (no shell), in workingDir when it is not empty, with standard
// input from the null device, and waits for it. On Windows the arguments reach the program
// as its UTF-16 command line, converted from UTF-8.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir = "",
                         StandardOutput output = StandardOutput::File);

}  // namespace test_support
