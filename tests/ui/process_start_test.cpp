// Starting a program: where it is looked for, what a failed start reports, that the
// arguments arrive untouched, and that no zombie is left behind.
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

#include "dialog_fixture.h"
#include "scratch_dir.h"
#include "toolkit/process_start.h"

namespace fs = std::filesystem;
using ui_test::ScopedEnv;

namespace {

// The last folder is the caller's own, looked in after PATH (the installed program's folder).
enum Place { Nowhere = 0, WorkingDir = 1, FirstPathDir = 2, SecondPathDir = 4, LastFolder = 8 };

// A script that writes where it was found, its arguments and its process number into a
// file beside the test, then ends at once.
void writeScript(const fs::path& file, const std::string& place, const fs::path& report,
                 bool executable) {
    std::ofstream out(file);
    // A report reads like "cwd|Quillarbor.chm|two words|4711". It is written under a .tmp name and
    // then renamed within the same folder, so waitForReport() never sees a half-written file.
    out << "#!/bin/sh\nprintf '%s|%s|%s|%s' '" << place << "' \"$1\" \"$2\" \"$$\" > '"
        << report.string() << ".tmp'\nmv '" << report.string() << ".tmp' '" << report.string()
        << "'\n";
    // Closing flushes the text and drops the write handle before the script is started; Linux can
    // refuse to execute a file that is still open for writing.
    out.close();
    // The unrunnable copy has no execute bit for anyone, so starting it fails with EACCES even for
    // root.
    fs::permissions(
        file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

// Polls 500 times at 10 ms, about five seconds, and returns nullopt if the report never turns up.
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
    // A process that has ended but has not been waited for keeps its /proc entry, so the entry
    // disappears only once it has been reaped.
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

class ProcessStartTest : public QObject {
    Q_OBJECT

  private slots:
    // Both places and unrunnable are sets of Place bits, so one row can put copies in several
    // folders. The expected error is an errno value, with 0 for a successful start.
    void lookup_data() {
        QTest::addColumn<int>("places");      // where an executable copy lies
        QTest::addColumn<int>("unrunnable");  // where a copy without execute permission lies
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("ranFrom");
        QTest::newRow("found in the working directory") << int(WorkingDir) << 0 << 0 << "cwd";
        QTest::newRow("found along PATH") << int(FirstPathDir) << 0 << 0 << "path1";
        QTest::newRow("the working directory comes before PATH")
            << int(WorkingDir | FirstPathDir) << 0 << 0 << "cwd";
        QTest::newRow("PATH is searched in order")
            << int(FirstPathDir | SecondPathDir) << 0 << 0 << "path1";
        QTest::newRow("a later PATH directory when the first lacks it")
            << int(SecondPathDir) << 0 << 0 << "path2";
        QTest::newRow("the last folder when neither has it") << int(LastFolder) << 0 << 0 << "last";
        QTest::newRow("PATH comes before the last folder")
            << int(SecondPathDir | LastFolder) << 0 << 0 << "path2";
        QTest::newRow("the working directory comes before the last folder")
            << int(WorkingDir | LastFolder) << 0 << 0 << "cwd";
        QTest::newRow("found nowhere: No such file or directory")
            << int(Nowhere) << 0 << ENOENT << "";
        QTest::newRow("found but not runnable: Permission denied")
            << int(Nowhere) << int(WorkingDir) << EACCES << "";
        // A copy that cannot be run does not end the search. EACCES is expected only when no
        // runnable copy turns up later, as in the row before.
        QTest::newRow("an unrunnable copy in the working directory, a good one on PATH")
            << int(FirstPathDir) << int(WorkingDir) << 0 << "path1";
        QTest::newRow("an unrunnable copy in the working directory, a good one in the last folder")
            << int(LastFolder) << int(WorkingDir) << 0 << "last";
    }
    void lookup() {
        QFETCH(int, places);
        QFETCH(int, unrunnable);
        QFETCH(int, error);
        QFETCH(QString, ranFrom);

        test_support::ScratchDir scratch;
        const fs::path cwd = scratch.path() / "cwd";
        const fs::path path1 = scratch.path() / "path1";
        const fs::path path2 = scratch.path() / "path2";
        const fs::path last = scratch.path() / "last";
        const fs::path report = scratch.path() / "report";
        for (const auto& [dir, bit, name] :
             {std::tuple{cwd, WorkingDir, "cwd"}, std::tuple{path1, FirstPathDir, "path1"},
              std::tuple{path2, SecondPathDir, "path2"}, std::tuple{last, LastFolder, "last"}}) {
            // Created even when it gets no script, since the working directory is switched to one
            // of these folders below.
            fs::create_directory(dir);
            if ((places & bit) != 0 || (unrunnable & bit) != 0) {
                // In the row with places 2 and unrunnable 1, cwd gets a copy without execute
                // permission and path1 a runnable one.
                writeScript(dir / "helper-viewer", name, report, (places & bit) != 0);
            }
        }
        const fs::path previous = fs::current_path();
        fs::current_path(cwd);
        // The system folders stay at the end because the script calls mv by its bare name.
        const ScopedEnv path("PATH", path1.string() + ":" + path2.string() + ":/usr/bin:/bin");

        // As in execv, the first entry is the program's own name, so the script sees
        // "Quillarbor.chm" as $1 and "two words" as $2.
        const char* const argv[] = {"helper-viewer", "Quillarbor.chm", "two words", nullptr};
        const int got = StartProcess("helper-viewer", argv, last.c_str());
        // The working directory belongs to the whole process. It is put back before the checks,
        // because a failing QCOMPARE returns at once and would leave later rows in this row's
        // scratch folder.
        fs::current_path(previous);

        QCOMPARE(got, error);
        // Nothing was started in these rows, so waiting for a report would only run into the
        // timeout.
        if (error != 0) {
            return;
        }
        const std::optional<std::string> ran = waitForReport(report);
        QVERIFY2(ran.has_value(), "the program ran");
        const QStringList fields = QString::fromStdString(*ran).split('|');
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[0], ranFrom);
        QCOMPARE(fields[1], QString("Quillarbor.chm"));
        QCOMPARE(fields[2], QString("two words"));  // no shell split it
        // The script's $$ is the process number of the shell running it, which is the process that
        // must not remain as a zombie.
        const pid_t pid = fields[3].toInt();
        QVERIFY2(reaped(pid), qPrintable(QString("process %1 left behind").arg(pid)));
    }

    void errorText_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("not found") << ENOENT << 500 << "No such file or directory";
        QTest::newRow("no permission") << EACCES << 500 << "Permission denied";
        // Five bytes hold four characters and the closing NUL, which gives "No s".
        QTest::newRow("cut to the buffer") << ENOENT << 5 << "No s";
        QTest::newRow("a one-byte buffer holds just the NUL") << ENOENT << 1 << "";
    }
    void errorText() {
        QFETCH(int, error);
        QFETCH(int, size);
        QFETCH(QString, text);
        // Filled with '#' so that a byte GetErrorText() fails to write shows up. In the one-byte
        // row, a missing NUL would read back as "#" instead of an empty string.
        std::string buffer(static_cast<std::size_t>(size), '#');
        GetErrorText(error, buffer.data(), buffer.size());
        QCOMPARE(QString::fromUtf8(buffer.c_str()), text);
    }
};

// No widgets are used here, so the test runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(ProcessStartTest)
#include "process_start_test.moc"
