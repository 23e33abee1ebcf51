/*
 * Runs a program with CreateProcessW, waits for it and returns its exit code with what it wrote.
 * runProgram turns away the outputs this system cannot give, builds one command line from the
 * arguments with appendQuoted, opens inheritable handles for the standard streams, starts the
 * child and reads the capture files once it has exited. The Inherited objects are declared after
 * the capture folder, so they close their handles before the folder is removed.
 */
#include <windows.h>

#include <filesystem>
#include <string>

#include "run_program.h"
#include "scratch_dir.h"

namespace test_support {

namespace {

std::wstring wide(const std::string& utf8) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
    // Otherwise the first call measures and the second converts; with an explicit length no
    // terminating zero is counted.
    if (utf8.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

// One argument as the C runtime and CommandLineToArgvW split it again: quoted when it is
// empty or holds a blank or a quote, with backslashes doubled where a quote follows them.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
    // Backslashes are special only in front of a quote, so an argument without blanks or quotes
    // goes in unchanged, as a\b does.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote,
        // n of them become 2n + 1, the last one escaping the quote: one backslash and a quote come
        // out as three backslashes and a quote. Before another character they stay as they were.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

// A handle the child inherits, closed when the object goes.
class Inherited {
  public:
    Inherited() = default;
    explicit Inherited(HANDLE handle) : handle_(handle) {}
    ~Inherited() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    Inherited(const Inherited&) = delete;
    Inherited& operator=(const Inherited&) = delete;
    // Takes ownership of the new handle and closes the one held before.
    Inherited& operator=(HANDLE handle) {
        if (valid()) {
            CloseHandle(handle_);
        }
        handle_ = handle;
        return *this;
    }
    HANDLE get() const { return handle_; }
    // Both values mean no handle: CreateFileW reports failure as INVALID_HANDLE_VALUE, while null
    // is the state before anything is assigned.
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_ = nullptr;
};

// The TRUE makes handles created with these attributes inheritable, without which the child could
// not use them as its standard streams.
SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// Sharing for reading and writing lets runProgram read the capture files while its own handles to
// them are still open.
HANDLE openFile(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::string unavailableOutput(StandardOutput output) {
    switch (output) {
        case StandardOutput::Full:
            return "Windows has no device on which every write fails for a full disk";
        case StandardOutput::PipeClosed:
            return "Windows has no SIGPIPE: a write to a pipe without a reader fails, as in "
                   "PipeClosedNoSignal";
        case StandardOutput::Terminal:
            return "a console keeps a screen, not the bytes written to it: there is no "
                   "pseudo-terminal to read them back from (windows.CliConsoleOutput runs the "
                   "program on a console that Wine makes of a terminal)";
        default:
            return "";
    }
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir, StandardOutput output) {
    if (!unavailableOutput(output).empty()) {
        return {-1, "", unavailableOutput(output)};
    }
    // Output goes to files rather than pipes, so a chatty program cannot block on a full pipe.
    const ScratchDir capture;
    const std::string outPath = (capture.path() / "out").string();
    const std::string errPath = (capture.path() / "err").string();
    // Made absolute before the child starts, so a relative program is not looked up in workingDir.
    const std::wstring absolute = std::filesystem::absolute(wide(program)).wstring();

    // Plain quotes are enough for the program, since a Windows file name cannot hold a quote. The
    // string is not const because CreateProcessW may write to the buffer it is given.
    std::wstring commandLine = L"\"" + absolute + L"\"";
    for (const auto& arg : args) {
        commandLine += L' ';
        appendQuoted(commandLine, wide(arg));
    }

    Inherited input(openFile("NUL", GENERIC_READ, OPEN_EXISTING));
    Inherited standardOutput;
    switch (output) {
        case StandardOutput::File:
            standardOutput = openFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
            break;
        case StandardOutput::ReadOnly:
            standardOutput = openFile(outPath, GENERIC_READ, CREATE_ALWAYS);
            break;
        case StandardOutput::PipeClosedNoSignal: {
            HANDLE reader = nullptr;
            HANDLE writer = nullptr;
            if (!CreatePipe(&reader, &writer, &inheritable, 0)) {
                return {-1, "", "pipe failed"};
            }
            // The reader is inheritable too, so it must be closed before CreateProcessW; otherwise
            // the child would hold a reader of its own and its writes would not fail.
            CloseHandle(reader);
            standardOutput = writer;
            break;
        }
        default:  // Closed: the child gets no handle at all.
            break;
    }
    Inherited standardError(openFile(errPath, GENERIC_WRITE, CREATE_ALWAYS));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // With this flag the child takes the three handles below, and a null one leaves it without
    // that stream.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = standardOutput.get();
    startup.hStdError = standardError.get();
    PROCESS_INFORMATION process{};
    // An empty folder becomes a null pointer below, which starts the child in the test's working
    // directory.
    const std::wstring folder = wide(workingDir);
    // Only the handles made above are inheritable, and no other thread makes any.
    if (!CreateProcessW(absolute.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return {-1, "", "CreateProcessW failed"};
    }
    // The thread handle is not needed; the process handle must stay open until the exit code has
    // been read.
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    const std::string out = output == StandardOutput::File ? readFile(outPath) : "";
    // The exit code is unsigned, so a program that exits with -1 reports 4294967295, which the
    // cast turns back into -1.
    return {static_cast<int>(status), out, readFile(errPath)};
}

}  // namespace test_support
