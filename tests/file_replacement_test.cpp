// Replacing a file whole: the new content appears in one step on commit, and nothing else of
// the replacement is left in the folder, whether it was committed, given up or failed.
#include "file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using termdb::FilePiece;
using termdb::FileReplacement;
using test_support::readFile;
using test_support::ScratchDir;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(FileReplacement, CommitPutsThePiecesInPlaceOfTheOldFile) {
    const ScratchDir dir;
    const std::string path = dir.write("cache", "old content");
    {
        FileReplacement file(path);
        EXPECT_TRUE(file.write(FilePiece{"new ", 4}));
        EXPECT_TRUE(file.write(FilePiece{"", 0}));
        EXPECT_TRUE(file.write(FilePiece{"content", 7}));
        EXPECT_EQ(readFile(path), "old content") << "replaced before the commit";
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(readFile(path), "new content");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"cache"});
}

TEST(FileReplacement, UncommittedLeavesTheFileAsItWasAndNothingElse) {
    const ScratchDir dir;
    const std::string path = dir.write("cache", "old content");
    {
        FileReplacement file(path);
        EXPECT_TRUE(file.write(FilePiece{"half", 4}));
    }
    EXPECT_EQ(readFile(path), "old content");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"cache"});
}

TEST(FileReplacement, AMissingFolderFailsEveryStep) {
    const ScratchDir dir;
    FileReplacement file((dir.path() / "missing" / "cache").string());
    EXPECT_FALSE(file.write(FilePiece{"x", 1}));
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A folder where the file should be: the rename fails, and the written temporary goes.
TEST(FileReplacement, AFailedRenameRemovesTheWrittenFile) {
    const ScratchDir dir;
    fs::create_directory(dir.path() / "cache");
    fs::create_directory(dir.path() / "cache" / "inside");
    FileReplacement file((dir.path() / "cache").string());
    EXPECT_TRUE(file.write(FilePiece{"content", 7}));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"cache"});
    EXPECT_TRUE(fs::is_directory(dir.path() / "cache"));
}

}  // namespace
