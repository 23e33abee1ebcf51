// Replacing a file whole, as the cache and build's OUT do it: the new content appears in one
// step on commit with the access it was asked for, and nothing else of the replacement is
// left in the folder, whether it was committed, given up or failed.
#include "file_replacement.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using termdb::FilePiece;
using termdb::FileReplacement;
using termdb::KeptProperties;
using termdb::NewFileAccess;
using test_support::readFile;
using test_support::ScratchDir;

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What stands at the replaced path before the replacement.
enum class Before {
    OldFile,        // an older file
    NoFile,         // nothing
    NoFolder,       // not even the folder
    FolderInPlace,  // a folder that holds a file: no file can be renamed over it
};

// The error codes of the failures the rows cause, as each system gives them.
#ifdef _WIN32
constexpr int NO_FOLDER = ERROR_PATH_NOT_FOUND;
constexpr int FOLDER_IN_THE_WAY = ERROR_ACCESS_DENIED;
constexpr int TOO_LARGE = 0;  // Windows has no file-size limit: its row skips
#else
constexpr int NO_FOLDER = ENOENT;
constexpr int FOLDER_IN_THE_WAY = EISDIR;
constexpr int TOO_LARGE = EFBIG;
#endif

struct ReplacementCase {
    const char* name;
    Before before;
    bool durable;
    NewFileAccess access;  // Kept keeps what the old file has
    bool commit;           // whether the replacement is committed or given up
    bool beyondLimit;      // the content is larger than a file-size limit the row sets
    bool replaced;         // whether the new content ends up in place
    int error;             // what error() says at the end
};

void PrintTo(const ReplacementCase& row, std::ostream* os) {
    *os << row.name;
}

constexpr std::size_t LIMIT_BYTES = 16 << 10;

#ifndef _WIN32
// Sets the umask for as long as it lives, so that the usual mode is one no other mode is.
class UmaskSet {
  public:
    explicit UmaskSet(mode_t mask) : old_(umask(mask)) {}
    ~UmaskSet() { umask(old_); }
    UmaskSet(const UmaskSet&) = delete;
    UmaskSet& operator=(const UmaskSet&) = delete;

  private:
    mode_t old_;
};
constexpr mode_t TEST_UMASK = 027;

// Lowers this process's file-size limit (ulimit -f) for as long as it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

  private:
    rlimit old_{};
    bool set_ = false;
};
#endif

// Gives the old file what no new file has by chance: mode 0604 (and, where this process
// may, another owner and group) on POSIX, the hidden attribute on Windows.
void markOldFile(const std::string& path) {
#ifdef _WIN32
    const std::wstring name = fs::path(path).wstring();
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
#else
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), 4321, 4321), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
#endif
}

// What the old file hands on, read as build reads it.
KeptProperties propertiesOf(const std::string& path) {
    KeptProperties kept;
#ifdef _WIN32
    kept.attributes = GetFileAttributesW(fs::path(path).wstring().c_str());
#else
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    kept.mode = info.st_mode & 07777;
    kept.owner = info.st_uid;
    kept.group = info.st_gid;
#endif
    return kept;
}

// Checks that the file at path has the access the row asked for (of the old file's kept).
void expectAccess(const std::string& path, NewFileAccess access, const KeptProperties& kept) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(fs::path(path).wstring().c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0, access == NewFileAccess::Kept)
        << "only a kept file takes the old one's attributes";
    static_cast<void>(kept);
#else
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const mode_t mode = info.st_mode & 07777;
    switch (access) {
        case NewFileAccess::OwnerOnly:
            EXPECT_EQ(mode, 0600u);
            break;
        case NewFileAccess::Usual:
            EXPECT_EQ(mode, 0666u & ~TEST_UMASK);
            break;
        case NewFileAccess::Kept:
            EXPECT_EQ(mode, kept.mode);
            EXPECT_EQ(info.st_uid, kept.owner);
            EXPECT_EQ(info.st_gid, kept.group);
            break;
    }
#endif
}

class FileReplacementCase : public testing::TestWithParam<ReplacementCase> {};

TEST_P(FileReplacementCase, LeavesTheNewFileOrTheOldOneAndNothingElse) {
    const ReplacementCase& row = GetParam();
#ifdef _WIN32
    if (row.beyondLimit) {
        GTEST_SKIP() << "Windows has no file-size limit";
    }
#else
    const UmaskSet mask(TEST_UMASK);
#endif
    const ScratchDir dir;
    std::string path = (dir.path() / "target").string();
    switch (row.before) {
        case Before::OldFile:
            dir.write("target", "old content");
            markOldFile(path);
            break;
        case Before::NoFile:
            break;
        case Before::NoFolder:
            path = (dir.path() / "missing" / "target").string();
            break;
        case Before::FolderInPlace:
            fs::create_directory(path);
            dir.write("target/inside", "kept");
            break;
    }
    const std::vector<std::string> before = namesIn(dir.path());
    termdb::ReplacementOptions options;
    options.durable = row.durable;
    options.access = row.access;
    if (row.access == NewFileAccess::Kept) {
        options.kept = propertiesOf(path);
    }
    const std::string body = row.beyondLimit ? std::string(4 * LIMIT_BYTES, 'x') : "content";
    const bool writable = row.before != Before::NoFolder && !row.beyondLimit;

    termdb::ignoreFileSizeSignal();
    {
#ifndef _WIN32
        std::optional<FileSizeLimit> limit;
        if (row.beyondLimit) {
            limit.emplace(LIMIT_BYTES);
            ASSERT_TRUE(limit->set());
        }
#endif
        FileReplacement file(path, options);
        EXPECT_EQ(file.write(FilePiece{"new ", 4}), row.before != Before::NoFolder);
        EXPECT_EQ(file.write(FilePiece{"", 0}), row.before != Before::NoFolder);
        EXPECT_EQ(file.write(FilePiece{body.data(), body.size()}), writable);
        if (row.before == Before::OldFile) {
            EXPECT_EQ(readFile(path), "old content") << "replaced before the commit";
        }
        if (writable) {
            // The content waits beside the path, under the path's name and six characters.
            std::vector<std::string> during = namesIn(dir.path());
            const auto added = std::find_if(during.begin(), during.end(), [&](const auto& name) {
                return name.size() == 13 && name.starts_with("target.");
            });
            ASSERT_NE(added, during.end()) << "no temporary file beside the path";
            during.erase(added);
            EXPECT_EQ(during, before);
        }
        if (row.commit) {
            EXPECT_EQ(file.commit(), row.replaced);
        }
        EXPECT_EQ(file.error(), row.error);
    }

    std::vector<std::string> after = before;
    if (row.replaced && row.before == Before::NoFile) {
        after = {"target"};
    }
    EXPECT_EQ(namesIn(dir.path()), after) << "a temporary file was left, or the path lost";
    if (row.replaced) {
        EXPECT_EQ(readFile(path), "new " + body);
        expectAccess(path, row.access, options.kept);
    } else if (row.before == Before::OldFile) {
        EXPECT_EQ(readFile(path), "old content");
    } else if (row.before == Before::FolderInPlace) {
        EXPECT_EQ(readFile(dir.path() / "target" / "inside"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileReplacementCase,
    testing::Values(
        // The cache: made for its owner alone, no need to reach the disk first.
        ReplacementCase{"CommitPutsThePiecesInPlaceOfTheOldFileForItsOwnerAlone", Before::OldFile,
                        false, NewFileAccess::OwnerOnly, true, false, true, 0},
        ReplacementCase{"UncommittedLeavesTheOldFileAndNothingElse", Before::OldFile, false,
                        NewFileAccess::OwnerOnly, false, false, false, 0},
        ReplacementCase{"AMissingFolderFailsEveryStep", Before::NoFolder, false,
                        NewFileAccess::OwnerOnly, true, false, false, NO_FOLDER},
        ReplacementCase{"AFailedRenameRemovesTheWrittenFile", Before::FolderInPlace, false,
                        NewFileAccess::OwnerOnly, true, false, false, FOLDER_IN_THE_WAY},
        // build's OUT: durable, with what an existing file had or what a new file gets.
        ReplacementCase{"DurableKeepsTheOldFilesAccess", Before::OldFile, true, NewFileAccess::Kept,
                        true, false, true, 0},
        ReplacementCase{"DurableGivesANewFileTheUsualAccess", Before::NoFile, true,
                        NewFileAccess::Usual, true, false, true, 0},
        ReplacementCase{"DurableFailedRenameRemovesTheWrittenFile", Before::FolderInPlace, true,
                        NewFileAccess::Usual, true, false, false, FOLDER_IN_THE_WAY},
        ReplacementCase{"AWriteBeyondTheFileSizeLimitLeavesTheOldFile", Before::OldFile, true,
                        NewFileAccess::Kept, true, true, false, TOO_LARGE}),
    [](const testing::TestParamInfo<ReplacementCase>& info) { return info.param.name; });

}  // namespace
