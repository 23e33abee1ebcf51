// Starting a program: where it is looked for (only in the folders named, never in the working
// directory), what a failed start reports, that the arguments arrive untouched, and that no
// zombie is left behind.
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dialog_fixture.h"
#include "scratch_dir.h"
#include "toolkit/process_start.h"

namespace fs = std::filesystem;
using ui_test::ScopedEnv;

namespace {

// Where a copy of the program lies: the working directory, its subfolder sub, and the two
// folders that the caller names by their absolute paths.
enum Place { Nowhere = 0, WorkingDir = 1, SubFolder = 2, First = 4, Second = 8 };

// A script that writes where it was found, its arguments, its process number and its working
// directory into a file beside the test, then ends at once.
void writeScript(const fs::path& file, const std::string& place, const fs::path& report,
                 bool executable) {
    // The script's five fields are split at '|' by lookup(), so neither the arguments nor the
    // paths may contain that character. The quotes around "$1" and "$2" keep an argument with a
    // space in one piece. The text goes to a .tmp file first and is then renamed within the same
    // folder, so the report appears under its final name only when complete, and waitForReport
    // can't read half of it.
    std::ofstream out(file);
    out << "#!/bin/sh\nprintf '%s|%s|%s|%s|%s' '" << place
        << "' \"$1\" \"$2\" \"$$\" \"$(pwd -P)\" > '" << report.string() << ".tmp'\nmv '"
        << report.string() << ".tmp' '" << report.string() << "'\n";
    // Closed before the permissions are set and the script is started: this flushes the text, and
    // Linux can refuse to execute a file that is still open for writing (ETXTBSY).
    out.close();
    // The copy that is not executable has no execute bit for anyone, so running it fails with
    // EACCES even for root.
    fs::permissions(
        file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

// Polls up to 500 times, 10 ms apart, so about five seconds, and returns nullopt if no report
// turned up. Existence is enough of a sign, because the script renames the finished file into
// place.
std::optional<std::string> waitForReport(const fs::path& report) {
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(report)) {
            std::ifstream in(report);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// Whether the process is gone for good (reaped), waiting a few seconds for it.
bool reaped(pid_t pid) {
    // A zombie keeps its entry in /proc until its parent has waited for it, so the entry vanishing
    // proves more than that the program ended.
    const fs::path proc = "/proc/" + std::to_string(pid);
    for (int i = 0; i < 500; ++i) {
        if (!fs::exists(proc)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus _data. lookup()
// starts real scripts in a fresh folder tree for each row; the other two tests call their function
// directly, without starting anything.
class ProcessStartTest : public QObject {
    Q_OBJECT

  private slots:
    void lookup_data() {
        // The folders handed to StartProcess: "first", "second" and "cwd" stand for those
        // folders' absolute paths, anything else is passed as it is (relative to the working
        // directory).
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("places");       // where an executable copy lies
        QTest::addColumn<int>("unrunnable");   // where a copy without execute permission lies
        QTest::addColumn<QString>("startIn");  // the working directory asked for, "" for none
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("ranFrom");
        const QStringList both{"first", "second"};
        const QString viewer = "helper-viewer";
        // Both folders hold a runnable copy (4 | 8 = 12), so only the order of the folders decides
        // which one reports.
        QTest::newRow("the first folder that holds it")
            << both << viewer << int(First | Second) << 0 << "" << 0 << "first";
        QTest::newRow("a later folder when the first lacks it")
            << both << viewer << int(Second) << 0 << "" << 0 << "second";
        QTest::newRow("a copy in the working directory is not run")
            << both << viewer << int(WorkingDir) << 0 << "" << ENOENT << "";
        QTest::newRow("a copy in the working directory is passed over for the folders' own")
            << both << viewer << int(WorkingDir | Second) << 0 << "" << 0 << "second";
        // Runnable copies lie in the working directory and in sub, so if "." or "sub" were
        // honoured, the report would say "cwd" or "sub" instead of "second".
        QTest::newRow("relative folders are passed over")
            << QStringList{".", "", "sub", "./sub", "second"} << viewer
            << int(WorkingDir | SubFolder | Second) << 0 << "" << 0 << "second";
        QTest::newRow("only relative folders: found nowhere")
            << QStringList{".", "", "sub"} << viewer << int(WorkingDir | SubFolder) << 0 << ""
            << ENOENT << "";
        // The rule is about how a folder is written, not which one it is: the same folder that is
        // skipped as "." counts when given by its absolute path.
        QTest::newRow("the working directory named by its path is looked in")
            << QStringList{"cwd"} << viewer << int(WorkingDir) << 0 << "" << 0 << "cwd";
        QTest::newRow("found nowhere: No such file or directory")
            << both << viewer << int(Nowhere) << 0 << "" << ENOENT << "";
        // The second folder has no copy at all, so the EACCES met in the first must not be
        // replaced by the later ENOENT.
        QTest::newRow("found but not runnable: Permission denied")
            << both << viewer << int(Nowhere) << int(First) << "" << EACCES << "";
        QTest::newRow("an unrunnable copy first, a good one later")
            << both << viewer << int(Second) << int(First) << "" << 0 << "second";
        // The path would lead to a real, runnable script from the working directory. EINVAL rather
        // than ENOENT shows that the name itself was rejected.
        QTest::newRow("a program name with a path is refused")
            << both << "sub/helper-viewer" << int(SubFolder | First) << 0 << "" << EINVAL << "";
        // The program lies only in first and runs in second, so the place it was found and the
        // directory it runs in are checked separately.
        QTest::newRow("started in the working directory asked for")
            << both << viewer << int(First) << 0 << "second" << 0 << "first";
    }
    void lookup() {
        QFETCH(QStringList, folders);
        QFETCH(QString, program);
        QFETCH(int, places);
        QFETCH(int, unrunnable);
        QFETCH(QString, startIn);
        QFETCH(int, error);
        QFETCH(QString, ranFrom);

        test_support::ScratchDir scratch;
        const fs::path cwd = scratch.path() / "cwd";
        const fs::path sub = cwd / "sub";
        const fs::path first = scratch.path() / "first";
        const fs::path second = scratch.path() / "second";
        const fs::path report = scratch.path() / "report";
        // cwd must come before sub, since create_directory makes a single level and fails if the
        // parent is missing.
        for (const auto& [dir, bit, name] :
             {std::tuple{cwd, WorkingDir, "cwd"}, std::tuple{sub, SubFolder, "sub"},
              std::tuple{first, First, "first"}, std::tuple{second, Second, "second"}}) {
            fs::create_directory(dir);
            if ((places & bit) != 0 || (unrunnable & bit) != 0) {
                writeScript(dir / "helper-viewer", name, report, (places & bit) != 0);
            }
        }
        const auto absolute = [&](const QString& name) {
            return name == "first"    ? first.string()
                   : name == "second" ? second.string()
                   : name == "cwd"    ? cwd.string()
                                      : name.toStdString();
        };
        std::vector<std::string> given;
        for (const QString& folder : folders) {
            given.push_back(absolute(folder));
        }
        // An empty string here means that no directory was asked for; it is turned into a null
        // pointer for StartProcess.
        const std::string workingDir = startIn.isEmpty() ? "" : absolute(startIn);
        const fs::path previous = fs::current_path();
        // The working directory belongs to the whole process. It must be cwd during the call, or
        // the relative folders in the rows would not lead to the copies laid out for them.
        fs::current_path(cwd);
        // PATH holds the working directory in every form: StartProcess must not look there.
        const ScopedEnv path("PATH", ":.:sub:" + cwd.string() + ":/usr/bin:/bin");

        const char* const argv[] = {"helper-viewer", "Quillarbor.chm", "two words", nullptr};
        const int got = StartProcess(program.toStdString().c_str(), argv, given,
                                     workingDir.empty() ? nullptr : workingDir.c_str());
        // Restored before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave later rows in this row's scratch folder.
        fs::current_path(previous);

        QCOMPARE(got, error);
        if (error != 0) {
            return;
        }
        const std::optional<std::string> ran = waitForReport(report);
        QVERIFY2(ran.has_value(), "the program ran");
        const QStringList fields = QString::fromStdString(*ran).split('|');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0], ranFrom);
        QCOMPARE(fields[1], QString("Quillarbor.chm"));
        QCOMPARE(fields[2], QString("two words"));  // no shell split it
        // With no directory asked for, the program should run where the caller stood during the
        // call. The expected path is made canonical because the script's pwd -P resolves symbolic
        // links too.
        const fs::path expectedDir = workingDir.empty() ? cwd : fs::path(workingDir);
        QCOMPARE(fields[4], QString::fromStdString(fs::canonical(expectedDir).string()));
        const pid_t pid = fields[3].toInt();
        QVERIFY2(reaped(pid), qPrintable(QString("process %1 left behind").arg(pid)));
    }

    void searchPathFolders_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("absolute entries in PATH's order")
            << "/usr/bin:/bin" << QStringList{"/usr/bin", "/bin"};
        QTest::newRow("empty entries, also at either end, are left out")
            << ":/usr/bin::/bin:" << QStringList{"/usr/bin", "/bin"};
        // Of the seven entries only "/bin" starts with a slash; "~/bin" counts as relative, as the
        // tilde is not expanded.
        QTest::newRow("dot and relative entries are left out")
            << ".:bin:./x:../y:/bin:..:~/bin" << QStringList{"/bin"};
        QTest::newRow("an empty PATH has none") << "" << QStringList{};
    }
    void searchPathFolders() {
        QFETCH(QString, path);
        QFETCH(QStringList, folders);
        const ScopedEnv env("PATH", path.toStdString());
        QStringList got;
        for (const std::string& folder : SearchPathFolders()) {
            got << QString::fromStdString(folder);
        }
        QCOMPARE(got, folders);
    }

    void errorText_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("not found") << ENOENT << 500 << "No such file or directory";
        QTest::newRow("no permission") << EACCES << 500 << "Permission denied";
        // Five bytes leave room for four characters and the closing NUL: "No s".
        QTest::newRow("cut to the buffer") << ENOENT << 5 << "No s";
        QTest::newRow("a one-byte buffer holds just the NUL") << ENOENT << 1 << "";
    }
    void errorText() {
        QFETCH(int, error);
        QFETCH(int, size);
        QFETCH(QString, text);
        // Filled with '#' so that a missing NUL shows: with size 1, an untouched buffer would read
        // as "#" instead of an empty text.
        std::string buffer(static_cast<std::size_t>(size), '#');
        GetErrorText(error, buffer.data(), buffer.size());
        QCOMPARE(QString::fromUtf8(buffer.c_str()), text);
    }
};

// Runs without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(ProcessStartTest)
#include "process_start_test.moc"
