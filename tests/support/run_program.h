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

// Runs program with args (no shell), in workingDir when it is not empty, with standard
// input from /dev/null, and waits for it.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir = "");

}  // namespace test_support
