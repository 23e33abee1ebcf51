// Help when the help viewer cannot be started, through the dialog layer's operations only:
// the error box, with no owner and not task-modal, and the main window as it was. How a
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

struct FailureCase {
    const char* name;
    bool unrunnableInWorkingDir;  // else found nowhere
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

const FailureCase FAILURES[] = {
    {"FoundNowhere", false, "Help program 'hh.exe' cannot be run:\nNo such file or directory."},
#ifdef _WIN32
    // A file that is no program: Windows says so by its format, not by its permissions.
    {"NotRunnableInWorkingDirNoneOnPath", true,
     "Help program 'hh.exe' cannot be run:\nExec format error."},
#else
    {"NotRunnableInWorkingDirNoneOnPath", true,
     "Help program 'hh.exe' cannot be run:\nPermission denied."},
#endif
};

class HelpFailure : public MainDialogTest<RecordingApp, testing::TestWithParam<FailureCase>> {
  protected:
    void SetUp() override {
        path_.emplace("PATH", emptyDir_.path().string());
        openDialog({{"big", "large"}, {"large", "big"}});
    }
    void TearDown() override {
        MainDialogTest::TearDown();
        path_.reset();
    }

    test_support::ScratchDir emptyDir_;
    std::optional<test_support::ScopedEnv> path_;  // PATH: only the empty folder
};

TEST_P(HelpFailure, ShowsTheErrorBoxWithNoOwner) {
    if (GetParam().unrunnableInWorkingDir) {
        const fs::path viewer = folder_->path() / "hh.exe";
        std::ofstream(viewer) << "#!/bin/sh\n";
        fs::permissions(viewer, fs::perms::owner_read | fs::perms::owner_write);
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
