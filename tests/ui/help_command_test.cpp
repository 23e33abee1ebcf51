// The Help button: which hh.exe it starts and how (the program's own before PATH's, never one
// that lies in the working directory), that it does not wait for it, and the error box when
// none can be started, with the main window usable while that box is up.
#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"

using namespace ui_test;
namespace fs = std::filesystem;

namespace {

// What one start of the stand-in viewer recorded.
struct Start {
    // The record's file name gives this, not its contents; running() and gone() look the process
    // up under /proc by it.
    int pid = 0;
    // The whole argument list with argv[0] first, so a start with one argument has two entries.
    QStringList args;
    QString cwd;
    QString exe;
};

// NotRunnable puts a real file there without execute permission, which makes the start fail with
// "Permission denied" instead of "No such file or directory".
enum class Placed { Nowhere, Runnable, NotRunnable };

void place(const fs::path& file, Placed how) {
    if (how == Placed::Nowhere) {
        return;
    }
    fs::copy_file(HELP_VIEWER_STAND_IN, file, fs::copy_options::overwrite_existing);
    // Sets the mode outright, whatever the copy brought along: read, write and execute for the
    // owner, or read and write only.
    fs::permissions(file, how == Placed::Runnable ? fs::perms::owner_all
                                                  : fs::perms::owner_read | fs::perms::owner_write);
}

// The folder of this test program, which Help takes as the program's own: a copy of the viewer
// put there stands for the one beside build/quillarbor. No other test program of this folder
// presses Help, so none meets it.
fs::path programFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A process that has gone has no stat file, so line stays empty, no parenthesis is found and the
// answer is false. One that has ended but was not reaped is also not running.
bool running(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the parenthesised command name; Z is a zombie.
    const auto close = line.rfind(')');
    // For "42 (hh.exe) S 1" the parenthesis closes at index 10 and the state S stands at 12.
    // Searching from the right copes with a command name that itself holds a parenthesis.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Whether the process has gone for good (exited and reaped), waiting a few seconds for it.
bool gone(int pid) {
    // 500 rounds of 10 ms make five seconds. A zombie keeps its /proc entry, so an ended but
    // unreaped viewer counts as not gone, stricter than running().
    for (int i = 0; i < 500; ++i) {
        if (!fs::exists("/proc/" + std::to_string(pid))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// What the test saw of the error box while it was up.
struct Box {
    // The starting values of modality and modalWindowUp are the ones help() rejects, so neither
    // check can pass unless the watcher really filled them in.
    bool shown = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::ApplicationModal;
    bool modalWindowUp = true;
    QStringList rootsAfterSearch;  // a search run in the main window meanwhile
};

}  // namespace

// Lets the enum travel through a test data column and QFETCH; the macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Placed)

class HelpCommandTest : public QObject, DialogTestBase<CQuillarborDlg> {
    Q_OBJECT

  private slots:
    void init() {
        std::error_code ignored;
        fs::remove(programFolder() / "hh.exe", ignored);  // left by a run that was cut short
        openDialog();
        pathDir_ = std::make_unique<test_support::ScratchDir>();
        records_ = std::make_unique<test_support::ScratchDir>();
    }
    void cleanup() {
        // Lets any stand-in still running end.
        std::ofstream(records_->path() / "release").put('\n');
        std::error_code ignored;
        fs::remove(programFolder() / "hh.exe", ignored);
        records_.reset();
        pathDir_.reset();
        closeDialog();
    }

    void help_data() {
        QTest::addColumn<Placed>("inProgramFolder");
        QTest::addColumn<Placed>("inWorkingDir");
        QTest::addColumn<Placed>("onPath");
        QTest::addColumn<bool>("relativePathEntries");  // PATH also names the working directory
        QTest::addColumn<QString>("ranFrom");           // "program folder", "PATH" or "" for none
        QTest::addColumn<QString>("message");
        const QString notFound = "Help program 'hh.exe' cannot be run:\nNo such file or directory.";
        QTest::newRow("the program's folder wins over PATH")
            << Placed::Runnable << Placed::Nowhere << Placed::Runnable << false << "program folder"
            << QString();
        QTest::newRow("found along PATH") << Placed::Nowhere << Placed::Nowhere << Placed::Runnable
                                          << false << "PATH" << QString();
        QTest::newRow("a working-folder hh.exe is not run, PATH's is")
            << Placed::Nowhere << Placed::Runnable << Placed::Runnable << false << "PATH"
            << QString();
        QTest::newRow("a working-folder hh.exe is not run through relative PATH entries")
            << Placed::Nowhere << Placed::Runnable << Placed::Nowhere << true << "" << notFound;
        QTest::newRow("found nowhere: the error box")
            << Placed::Nowhere << Placed::Nowhere << Placed::Nowhere << false << "" << notFound;
        QTest::newRow("not runnable in the program's folder, none on PATH")
            << Placed::NotRunnable << Placed::Nowhere << Placed::Nowhere << false << ""
            << "Help program 'hh.exe' cannot be run:\nPermission denied.";
    }
    void help() {
        QFETCH(Placed, inProgramFolder);
        QFETCH(Placed, inWorkingDir);
        QFETCH(Placed, onPath);
        QFETCH(bool, relativePathEntries);
        QFETCH(QString, ranFrom);
        QFETCH(QString, message);
        const fs::path own = programFolder() / "hh.exe";
        const fs::path local = folder_->path() / "hh.exe";
        const fs::path alongPath = pathDir_->path() / "hh.exe";
        place(own, inProgramFolder);
        place(local, inWorkingDir);
        place(alongPath, onPath);
        std::string pathValue = pathDir_->path().string();
        if (relativePathEntries) {
            // An empty entry, ".", and a relative one: each names the working directory.
            fs::create_directory(folder_->path() / "bin");
            place(folder_->path() / "bin" / "hh.exe", inWorkingDir);
            pathValue = ":.:bin:" + pathValue + ":";
        }

        Box box;
        std::vector<Start> starts;
        bool runningAfterReturn = false;
        runModal(*dialog_, [&] {
            const ScopedEnv path("PATH", pathValue);
            const ScopedEnv records("QUILLARBOR_HELP_RECORDS", records_->path().string());
            const std::unique_ptr<QTimer> watch = watchForBox(box);
            QTest::mouseClick(widgetFor(*dialog_, IDC_HELP_BUTTON), Qt::LeftButton);
            if (!ranFrom.isEmpty()) {
                starts = waitForStarts(1);
                // Help returned while the viewer still runs: nobody waits for it.
                runningAfterReturn = starts.size() == 1 && running(starts.front().pid);
            }
        });

        if (ranFrom.isEmpty()) {
            QVERIFY2(box.shown, "an error box was shown");
            QCOMPARE(box.text, message);
            QCOMPARE(box.title, QString("Quillarbor Error"));
            QCOMPARE(box.icon, QMessageBox::Critical);
            // Not task-modal: no modal window, and the main window took a real click.
            QCOMPARE(box.modality, Qt::NonModal);
            QVERIFY(!box.modalWindowUp);
            QCOMPARE(box.rootsAfterSearch, QStringList{"big"});
            QVERIFY(readStarts().empty());
            return;
        }
        QVERIFY2(!box.shown, qPrintable("unexpected box: " + box.text));
        QCOMPARE(int(starts.size()), 1);
        const Start& start = starts.front();
        QCOMPARE(start.args, (QStringList{"hh.exe", "Quillarbor.chm"}));
        QCOMPARE(start.cwd, QString::fromStdString(fs::canonical(folder_->path()).string()));
        const fs::path expected = ranFrom == "PATH" ? alongPath : own;
        QCOMPARE(start.exe, QString::fromStdString(fs::canonical(expected).string()));
        QVERIFY2(runningAfterReturn, "the viewer was still running when Help returned");
        release();
        QVERIFY2(gone(start.pid), qPrintable(QString("viewer %1 left behind").arg(start.pid)));
    }

    void eachPressStartsAnotherViewer() {
        place(programFolder() / "hh.exe", Placed::Runnable);
        std::vector<Start> starts;
        runModal(*dialog_, [&] {
            const ScopedEnv records("QUILLARBOR_HELP_RECORDS", records_->path().string());
            QTest::mouseClick(widgetFor(*dialog_, IDC_HELP_BUTTON), Qt::LeftButton);
            QTest::mouseClick(widgetFor(*dialog_, IDC_HELP_BUTTON), Qt::LeftButton);
            starts = waitForStarts(2);
        });
        QCOMPARE(int(starts.size()), 2);
        QVERIFY(starts[0].pid != starts[1].pid);
        QVERIFY2(running(starts[0].pid) && running(starts[1].pid), "both viewers run side by side");
        release();
        for (const Start& start : starts) {
            QVERIFY2(gone(start.pid), qPrintable(QString("viewer %1 left behind").arg(start.pid)));
        }
    }

  private:
    // Once a message box is up: notes what it shows, runs a search in the main window by
    // a click that the window system delivers (a window blocked by a modal box drops it),
    // then closes the box.
    std::unique_ptr<QTimer> watchForBox(Box& box) {
        auto timer = std::make_unique<QTimer>();
        // The lambda holds a plain pointer to the timer, so ownership stays with the caller; box
        // is held by reference and must outlive the timer.
        connect(timer.get(), &QTimer::timeout, this, [this, timer = timer.get(), &box] {
            QMessageBox* found = nullptr;
            // Goes through all top-level windows because the box is expected not to be modal, and
            // activeModalWidget() would then miss it.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<QMessageBox*>(w); candidate && w->isVisible()) {
                    found = candidate;
                }
            }
            if (found == nullptr) {
                return;
            }
            // Stopped before the clicks below, which can process events and would otherwise let
            // this handler run again inside itself.
            timer->stop();
            box.shown = true;
            box.text = found->text();
            box.title = found->windowTitle();
            box.icon = found->icon();
            box.modality = found->windowModality();
            box.modalWindowUp = QApplication::activeModalWidget() != nullptr;

            dialog_->GetDlgItem(IDC_WORD)->SetWindowText("big");
            QWidget* window = windowOf(*dialog_);
            QWidget* find = widgetFor(*dialog_, IDC_FIND_ROOTS);
            // The click goes to the native window, so the button's centre is converted to window
            // coordinates first.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              find->mapTo(window, find->rect().center()));
            box.rootsAfterSearch = entryTexts(widgetFor<QListView>(*dialog_, IDC_ROOT_LIST));
            QTest::mouseClick(found->button(QMessageBox::Ok), Qt::LeftButton);
        });
        timer->start(10);
        return timer;
    }

    // Reads the finished records only; "release" and half-written .tmp files lack the .run
    // extension. The folder is listed in no particular order, so entry 0 need not be the first
    // start.
    std::vector<Start> readStarts() const {
        std::vector<Start> starts;
        for (const auto& entry : fs::directory_iterator(records_->path())) {
            if (entry.path().extension() != ".run") {
                continue;
            }
            Start start;
            // A record named 1234.run gives pid 1234.
            start.pid = std::stoi(entry.path().stem().string());
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                const QString text = QString::fromStdString(line);
                if (text.startsWith("arg=")) {
                    start.args << text.mid(4);
                } else if (text.startsWith("cwd=")) {
                    start.cwd = text.mid(4);
                } else if (text.startsWith("exe=")) {
                    start.exe = text.mid(4);
                }
            }
            starts.push_back(start);
        }
        return starts;
    }

    // Returns whatever has been recorded after five seconds at the latest, possibly fewer than
    // count, so callers check the size.
    std::vector<Start> waitForStarts(std::size_t count) const {
        std::vector<Start> starts;
        (void)QTest::qWaitFor([&] { return (starts = readStarts()).size() >= count; }, 5000);
        return starts;
    }

    void release() const { std::ofstream(records_->path() / "release").put('\n'); }

    std::unique_ptr<test_support::ScratchDir> pathDir_;
    std::unique_ptr<test_support::ScratchDir> records_;
};

QTEST_MAIN(HelpCommandTest)
#include "help_command_test.moc"
