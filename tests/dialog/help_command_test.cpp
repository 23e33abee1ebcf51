// Help when the help viewer cannot be started, through the dialog layer's operations only:
// the error box, with no owner and not task-modal, and the main window as it was; and that an
// hh.exe in the working directory, however PATH names it, is not taken for the viewer. How a
// viewer that can start is started is tested against the real process start, in tests/ui.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "dialog_driver.h"
#include "main_dialog_fixture.h"
#include "resource_ids.h"
#include "scoped_env.h"
#include "scratch_dir.h"

using namespace dialog_test;
namespace fs = std::filesystem;

namespace {

// Where a file named hh.exe is put for a case.
enum class Planted {
    Nowhere,
    UnrunnableOnPath,             // along PATH, and not a program that can start
    InWorkingDir,                 // in the working directory, which is not the program's folder
    InWorkingDirAndRelativePath,  // ... and PATH names it by relative entries
};

struct FailureCase {
    const char* name;
    Planted planted;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string NOT_FOUND = "Help program 'hh.exe' cannot be run:\nNo such file or directory.";

// The hh.exe a case puts in place. On Linux a script, which starts when it may be executed.
// On Windows a file that is no program: Windows refuses it by its format, so a Help that took
// it for the viewer would report "Exec format error" instead of "No such file or directory".
// (Wine would start a file that begins with "#!" as a Unix script.)
#ifdef _WIN32
constexpr char PATH_SEPARATOR = ';';
constexpr const char* VIEWER_TEXT = "not a program\r\n";
#else
constexpr char PATH_SEPARATOR = ':';
constexpr const char* VIEWER_TEXT = "#!/bin/sh\nexit 0\n";
#endif

const FailureCase FAILURES[] = {
    {"FoundNowhere", Planted::Nowhere, NOT_FOUND},
#ifdef _WIN32
    // A file that is no program: Windows says so by its format, not by its permissions.
    {"NotRunnableOnPath", Planted::UnrunnableOnPath,
     "Help program 'hh.exe' cannot be run:\nExec format error."},
#else
    {"NotRunnableOnPath", Planted::UnrunnableOnPath,
     "Help program 'hh.exe' cannot be run:\nPermission denied."},
#endif
    // Someone else's hh.exe in the folder the program was started in is never run.
    {"WorkingDirViewerIsNotLookedIn", Planted::InWorkingDir, NOT_FOUND},
    {"RelativePathEntriesAreSkipped", Planted::InWorkingDirAndRelativePath, NOT_FOUND},
};

void writeViewer(const fs::path& file, const char* text, bool runnable) {
    std::ofstream(file, std::ios::binary) << text;
    fs::permissions(
        file, runnable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

class HelpFailure : public MainDialogTest<RecordingApp, testing::TestWithParam<FailureCase>> {
  protected:
    void SetUp() override {
        std::string path = emptyDir_.path().string();
        if (GetParam().planted == Planted::InWorkingDirAndRelativePath) {
            // An empty entry, "." and a relative one: each names the working directory.
            path = std::string(1, PATH_SEPARATOR) + "." + PATH_SEPARATOR + "bin" + PATH_SEPARATOR +
                   path + PATH_SEPARATOR;
        }
        path_.emplace("PATH", path);
        openDialog({{"big", "large"}, {"large", "big"}});
    }
    void TearDown() override {
        MainDialogTest::TearDown();
        path_.reset();
    }

    test_support::ScratchDir emptyDir_;
    std::optional<test_support::ScopedEnv> path_;  // PATH: the empty folder, maybe more
};

TEST_P(HelpFailure, ShowsTheErrorBoxWithNoOwner) {
    switch (GetParam().planted) {
        case Planted::Nowhere:
            break;
        case Planted::UnrunnableOnPath:
            writeViewer(emptyDir_.path() / "hh.exe", VIEWER_TEXT, false);
            break;
        case Planted::InWorkingDirAndRelativePath:
            fs::create_directory(folder_->path() / "bin");
            writeViewer(folder_->path() / "bin" / "hh.exe", VIEWER_TEXT, true);
            [[fallthrough]];
        case Planted::InWorkingDir:
            writeViewer(folder_->path() / "hh.exe", VIEWER_TEXT, true);
            break;
    }
    bool usableAfter = false;
    std::vector<std::string> roots;
    dialog_->run([&] {
        click(*dialog_, IDC_HELP_BUTTON);
        usableAfter = dialog_->IsWindowEnabled() && dialog_->IsWindowVisible();
        roots = entries(*dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST));
    });
    ASSERT_EQ(app_.boxes.size(), 1u);
    const RecordingApp::Box& box = app_.boxes.front();
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.title, "Quillarbor Error");
    EXPECT_EQ(box.type, MB_OK | MB_ICONERROR) << "error icon, not task-modal";
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(usableAfter);
    EXPECT_EQ(roots, (std::vector<std::string>{"big", "large"})) << "the main window unchanged";
}

INSTANTIATE_TEST_SUITE_P(Help, HelpFailure, testing::ValuesIn(FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
