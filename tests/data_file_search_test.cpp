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

// The state of the two places, what the search is given, and the path and found flag it must
// return.
struct SearchCase {
    const char* name;
    Entry here;
    Entry installed;
    const char* given;     // --data, relative to the working directory; null for none
    bool withInstalled;    // an installed folder is known
    // The two marks are needed because the scratch folders get their paths only when the test
    // runs.
    const char* wantPath;  // "HERE", "INSTALLED" or a literal path
    bool wantFound;
};

class DataFileSearchTest : public testing::TestWithParam<SearchCase> {};

// The content of the file does not matter, since these tests search for it without loading it.
// None leaves the place empty.
void make(const fs::path& path, Entry entry) {
    if (entry == Entry::File) {
        std::ofstream(path) << "x";
    } else if (entry == Entry::Folder) {
        fs::create_directories(path);
    }
}

// Sets up both places, runs the search from inside the first folder and compares the whole result
// with the case.
TEST_P(DataFileSearchTest, PicksTheFirstPlaceThatHasTheName) {
    const SearchCase& c = GetParam();
    const test_support::ScratchDir here;
    const test_support::ScratchDir installed;
    make(here.path() / termdb::TERM_DATA_FILE_NAME, c.here);
    make(installed.path() / termdb::TERM_DATA_FILE_NAME, c.installed);
    // The working directory belongs to the whole process. It is saved here and put back right
    // after the search, before any check and before the scratch folders go out of scope, so that
    // later tests do not start in a folder of this one.
    const fs::path previous = fs::current_path();
    fs::current_path(here.path());
    const termdb::DataFileSearch search =
        termdb::findDataFile(c.given, c.withInstalled ? installed.path().string() : "");
    fs::current_path(previous);

    const std::string installedFile = (installed.path() / termdb::TERM_DATA_FILE_NAME).string();
    // A file in the working directory is expected under its plain name, without the folder,
    // whereas the installed one comes with its full path.
    const std::string want = std::string(c.wantPath) == "HERE"        ? termdb::TERM_DATA_FILE_NAME
                             : std::string(c.wantPath) == "INSTALLED" ? installedFile
                                                                      : c.wantPath;
    EXPECT_EQ(search.path, want);
    EXPECT_EQ(search.found, c.wantFound);
    EXPECT_EQ(search.given, c.given != nullptr);
    // The list of places is checked only for a real search; with --data there is one file and
    // nothing to look through.
    if (c.given == nullptr) {
        // The order matters: the working directory comes first, and the installed folder is listed
        // only when one is known.
        std::vector<std::string> places{termdb::TERM_DATA_FILE_NAME};
        if (c.withInstalled) {
            places.push_back(installedFile);
        }
        EXPECT_EQ(search.places, places);
    }
}

// A given file is final: other.lzma does not exist, yet its path is returned with found false,
// although both places hold a data file. A folder with the right name in the working directory
// also counts as found, so the installed file does not silently take its place. When nothing is
// found the path is still the plain name, which gives the caller something to try and report.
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

TEST(DescribeFailedSearch, NamesEveryPlaceAndTheDataOption) {
    const test_support::ScratchDir here;
    const fs::path previous = fs::current_path();
    fs::current_path(here.path());
    const termdb::DataFileSearch search = termdb::findDataFile(nullptr, "/nowhere/quillarbor");
    // Called while the scratch folder is still the working directory, because the note gives the
    // plain name as a full path.
    const std::string note = termdb::describeFailedSearch(search, "quillarbor");
    // Read back from the system instead of taken from the scratch folder, as the two can be
    // spelled differently when the temporary path contains a symbolic link.
    const fs::path cwd = fs::current_path();
    fs::current_path(previous);
    // The second place is joined with fs::path so that the expected text has the platform's own
    // separator before the file name.
    EXPECT_EQ(note, "\n\nLooked for termData.lzma at:\n" + (cwd / "termData.lzma").string() + "\n" +
                        (fs::path("/nowhere/quillarbor") / "termData.lzma").string() +
                        "\nTo read another file, start quillarbor --data FILE.");
}

// Either flag alone is enough to keep the note empty, so each object sets just one of them.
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
