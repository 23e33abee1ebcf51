// A stand-in for the help viewer, for the Help tests: it records how it was started and
// then stays until the test lets it go.
//
// It writes <pid>.run into the folder named by QUILLARBOR_HELP_RECORDS: one "arg=" line per
// argument (argv[0] first), then "cwd=" with its working directory and "exe=" with the file
// it was started from. It ends once a file named "release" appears in that folder, or after
// ten seconds.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

int main(int argc, char* argv[]) {
    const char* records = std::getenv("QUILLARBOR_HELP_RECORDS");
    if (records == nullptr) {
        return 2;
    }
    const fs::path dir(records);
    const std::string name = std::to_string(getpid());
    {
        std::ofstream out(dir / (name + ".tmp"));
        for (int i = 0; i < argc; ++i) {
            out << "arg=" << argv[i] << '\n';
        }
        std::error_code ignored;
        out << "cwd=" << fs::current_path(ignored).string() << '\n';
        out << "exe=" << fs::read_symlink("/proc/self/exe", ignored).string() << '\n';
    }
    // Renamed when complete, so that the test never reads half a record.
    fs::rename(dir / (name + ".tmp"), dir / (name + ".run"));
    for (int i = 0; i < 1000 && !fs::exists(dir / "release"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
