// The platform's side of quillarbor-cli's command line: its arguments as UTF-8, and standard
// output and standard error written so that a terminal (POSIX) or a console (Windows) shows
// them right, while files and pipes get the program's UTF-8 bytes unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillarbor_cli {

// The program's arguments as UTF-8, the program's name first. POSIX: argv as given (UTF-8 by
// convention). Windows: the UTF-16 command line, converted, whatever the ANSI code page.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Whether standard output is a terminal (isatty) or a Windows console (GetConsoleMode
// succeeds): the places where a control byte would act instead of being shown.
bool stdoutIsTerminal();

// The same for standard error.
bool stderrIsTerminal();

// Writes UTF-8 text to standard output, buffered. Returns 0, or the errno value of a write
// that failed (EPIPE when the reader has gone). On a Windows console the text goes out as
// UTF-16 and each "\n" as "\r\n", as the console expects.
int writeStdout(std::string_view utf8);

// Writes out whatever writeStdout still holds. Returns 0 or the errno value of the failure.
int flushStdout();

// Writes UTF-8 text to standard error at once, the same way a console gets standard output.
// A failure is ignored: there is nowhere left to report it.
void writeStderr(std::string_view utf8);

}  // namespace quillarbor_cli
