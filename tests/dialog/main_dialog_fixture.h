// The fixture the dialog tests share: the main dialog over term data in a scratch folder,
// named the application's main window while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "quillarbor_dlg.h"
#include "term_data_folder.h"
#include "toolkit/win_app.h"

namespace dialog_test {

// App is the application object (RecordingApp to see the message boxes asked for); Base is
// testing::Test or a TestWithParam. A test's SetUp calls openDialog; TearDown undoes it.
template <class App = CWinApp, class Base = testing::Test>
class MainDialogTest : public Base {
  protected:
    // Writes records (each a root followed by its synonyms) as the working directory's
    // termData.lzma and makes the main dialog over them.
    void openDialog(const std::vector<std::vector<std::string>>& records) {
        folder_ = std::make_unique<test_support::TermDataFolder>(records);
        dialog_ = std::make_unique<Driven<CQuillarborDlg>>();
        app_.m_pMainWnd = dialog_.get();
    }
    void TearDown() override {
        app_.m_pMainWnd = nullptr;
        dialog_.reset();
        folder_.reset();
    }

    App app_;
    std::unique_ptr<test_support::TermDataFolder> folder_;
    std::unique_ptr<Driven<CQuillarborDlg>> dialog_;
};

}  // namespace dialog_test
