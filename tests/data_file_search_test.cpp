// Which term data file the programs pick, and the note on a failed search.
#include "data_file_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "term_data.h"

namespace {

namespace fs = std::filesystem;

// Where termData.lzma exists in a case: in the working directory (as a file or as a folder
// of that name), in the installed folder; or which file --data gives.
enum class Entry { None, File, Folder };

// One row sets up the two places and the arguments of the search, then names the path and the
// found flag it must give.
struct SearchCase {
    const char* name;
    Entry here;
    Entry installed;
    const char* given;     // --data, relative to the working directory; null for none
    bool withInstalled;    // an installed folder is known
    // "HERE" stands for the bare file name, not a full path: the search reports a hit in the
    // working directory by its relative name.
    const char* wantPath;  // "HERE", "INSTALLED" or a literal path
    bool wantFound;
};

class DataFileSearchTest : public testing::TestWithParam<SearchCase> {};

// Entry::None leaves the path untouched. The single byte written for a file is no real term data,
// which is enough because the search goes by what exists and does not load it.
void make(const fs::path& path, Entry entry) {
    if (entry == Entry::File) {
        std::ofstream(path) << "x";
    } else if (entry == Entry::Folder) {
        fs::create_directories(path);
    }
}

TEST_P(DataFileSearchTest, PicksTheFirstPlaceThatHasTheName) {
    const SearchCase& c = GetParam();
    const test_support::ScratchDir here;
    const test_support::ScratchDir installed;
    make(here.path() / termdb::TERM_DATA_FILE_NAME, c.here);
    make(installed.path() / termdb::TERM_DATA_FILE_NAME, c.installed);
    const fs::path previous = fs::current_path();
    // The first place is a relative name, so the search has to run with the scratch folder as its
    // working directory. That setting belongs to the whole process, so it is put back before the
    // checks, for the tests that follow and because Windows does not remove a folder that is in
    // use as one.
    fs::current_path(here.path());
    const termdb::DataFileSearch search =
        termdb::findDataFile(c.given, c.withInstalled ? installed.path().string() : "");
    fs::current_path(previous);

    const std::string installedFile = (installed.path() / termdb::TERM_DATA_FILE_NAME).string();
    const std::string want = std::string(c.wantPath) == "HERE"        ? termdb::TERM_DATA_FILE_NAME
                             : std::string(c.wantPath) == "INSTALLED" ? installedFile
                                                                      : c.wantPath;
    EXPECT_EQ(search.path, want);
    // found is also set for a file given by name: other.lzma does not exist and gives false,
    // termData.lzma does and gives true.
    EXPECT_EQ(search.found, c.wantFound);
    EXPECT_EQ(search.given, c.given != nullptr);
    // The list names every place that belongs to the search, not only those up to the hit: with a
    // file in the working directory, the installed path is still expected. It is checked only when
    // no file was given.
    if (c.given == nullptr) {
        std::vector<std::string> places{termdb::TERM_DATA_FILE_NAME};
        if (c.withInstalled) {
            places.push_back(installedFile);
        }
        EXPECT_EQ(search.places, places);
    }
}

// A folder called termData.lzma in the working directory counts as a hit and hides the installed
// file, so the user hears about it instead of silently getting other data. When nothing is found,
// the path is still the bare name, which gives the later load something to fail on.
INSTANTIATE_TEST_SUITE_P(
    DataFile, DataFileSearchTest,
    testing::Values(SearchCase{"WorkingDirectoryFirst", Entry::File, Entry::File, nullptr, true,
                               "HERE", true},
                    SearchCase{"InstalledWhenNotHere", Entry::None, Entry::File, nullptr, true,
                               "INSTALLED", true},
                    SearchCase{"FolderOfThatNameHereIsTakenAndReported", Entry::Folder, Entry::File,
                               nullptr, true, "HERE", true},
                    SearchCase{"NowhereGivesThePlainName", Entry::None, Entry::None, nullptr, true,
                               "HERE", false},
                    SearchCase{"NoInstalledFolderKnown", Entry::None, Entry::File, nullptr, false,
                               "HERE", false},
                    SearchCase{"GivenFileOverridesBoth", Entry::File, Entry::File, "other.lzma",
                               true, "other.lzma", false},
                    SearchCase{"GivenFileThatExists", Entry::File, Entry::None, "termData.lzma",
                               true, "termData.lzma", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's order with the user's remembered choice: after the working directory,
// before the installed file, and only while it is a regular file.
struct RememberedCase {
    const char* name;
    Entry here;
    Entry remembered;  // at a path of the user's own, not named termData.lzma
    Entry installed;
    const char* given;
    const char* wantPath;  // "HERE", "REMEMBERED", "INSTALLED" or a literal path
    bool wantRemembered;
};

class RememberedChoiceTest : public testing::TestWithParam<RememberedCase> {};

TEST_P(RememberedChoiceTest, ComesAfterTheWorkingDirectory) {
    const RememberedCase& c = GetParam();
    const test_support::ScratchDir here;
    const test_support::ScratchDir user;
    const test_support::ScratchDir installed;
    // The remembered choice is the full path of a file and may have any name, unlike the installed
    // place, which is passed as a folder and has termData.lzma added to it.
    const fs::path rememberedFile = user.path() / "th_de_DE_v2.dat";
    make(here.path() / termdb::TERM_DATA_FILE_NAME, c.here);
    make(rememberedFile, c.remembered);
    make(installed.path() / termdb::TERM_DATA_FILE_NAME, c.installed);
    const fs::path previous = fs::current_path();
    fs::current_path(here.path());
    const termdb::DataFileSearch search =
        termdb::findDataFile(c.given, installed.path().string(), rememberedFile.string());
    fs::current_path(previous);

    const std::string installedFile = (installed.path() / termdb::TERM_DATA_FILE_NAME).string();
    const std::string want = std::string(c.wantPath) == "HERE"         ? termdb::TERM_DATA_FILE_NAME
                             : std::string(c.wantPath) == "REMEMBERED" ? rememberedFile.string()
                             : std::string(c.wantPath) == "INSTALLED"  ? installedFile
                                                                       : c.wantPath;
    EXPECT_EQ(search.path, want);
    // The flag tells that the remembered file was picked, not merely that there is one: it stays
    // false when the working directory's file wins or when a file is given.
    EXPECT_EQ(search.remembered, c.wantRemembered);
    if (c.given == nullptr) {
        // The remembered path keeps its place in the middle of the list even when nothing is there
        // or it is a folder.
        EXPECT_EQ(search.places,
                  (std::vector<std::string>{termdb::TERM_DATA_FILE_NAME, rememberedFile.string(),
                                            installedFile}));
    }
}

// A folder at the remembered path is passed over and the installed file is taken, whereas in the
// other table a folder in the working directory is accepted as a hit. Only the remembered place
// asks for a regular file.
INSTANTIATE_TEST_SUITE_P(
    DataFile, RememberedChoiceTest,
    testing::Values(RememberedCase{"WorkingDirectoryBeforeTheChoice", Entry::File, Entry::File,
                                   Entry::File, nullptr, "HERE", false},
                    RememberedCase{"ChoiceBeforeTheInstalledFile", Entry::None, Entry::File,
                                   Entry::File, nullptr, "REMEMBERED", true},
                    RememberedCase{"ChoiceThatIsGoneIsPassedOver", Entry::None, Entry::None,
                                   Entry::File, nullptr, "INSTALLED", false},
                    RememberedCase{"ChoiceThatIsAFolderNowIsPassedOver", Entry::None, Entry::Folder,
                                   Entry::File, nullptr, "INSTALLED", false},
                    RememberedCase{"GivenFileBeforeAll", Entry::File, Entry::File, Entry::File,
                                   "other.lzma", "other.lzma", false},
                    RememberedCase{"NowhereGivesThePlainName", Entry::None, Entry::None,
                                   Entry::None, nullptr, "HERE", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DescribeFailedSearch, NamesEveryPlaceAndTheDataOption) {
    const test_support::ScratchDir here;
    const fs::path previous = fs::current_path();
    fs::current_path(here.path());
    // The search must fail, so the scratch folder stays empty and the installed folder is one that
    // should not exist.
    const termdb::DataFileSearch search = termdb::findDataFile(nullptr, "/nowhere/quillarbor");
    // The note is made before the old working directory is put back, because it shows the first
    // place as a full path while the search holds only the bare name.
    const std::string note = termdb::describeFailedSearch(search, "quillarbor");
    // Read back from the system instead of taken from here.path(), as the two can differ in
    // spelling when the temporary folder is reached through a link.
    const fs::path cwd = fs::current_path();
    fs::current_path(previous);
    EXPECT_EQ(note, "\n\nLooked for termData.lzma at:\n" + (cwd / "termData.lzma").string() + "\n" +
                        (fs::path("/nowhere/quillarbor") / "termData.lzma").string() +
                        "\nTo read another file, start quillarbor --data FILE.");
}

// The results are filled in by hand, so no file system is involved, and each sets just one of the
// two flags to show that either alone keeps the note empty.
TEST(DescribeFailedSearch, SaysNothingWhenTheFileWasGivenOrFound) {
    termdb::DataFileSearch given;
    given.path = "x";
    given.given = true;
    termdb::DataFileSearch found;
    found.path = "x";
    found.found = true;
    EXPECT_EQ(termdb::describeFailedSearch(given, "quillarbor"), "");
    EXPECT_EQ(termdb::describeFailedSearch(found, "quillarbor"), "");
}

}  // namespace
