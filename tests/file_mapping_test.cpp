// FileMapping: the bytes stay as they were mapped whatever another program then does to the
// file, both where a read lease holds it and where it was read into memory instead; only a
// non-empty regular file is mapped, and with ownOnly only one that no one else may write.
#include "file_mapping.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "scratch_dir.h"
#include "special_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::ScratchDir;

// A few pages and a part of one, each byte telling where it lies.
std::string contentOf(char seed, std::size_t size = 5 * 4096 + 123) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i * 7 + i / 4096);
    }
    return bytes;
}

// The file that the memory at p maps, as /proc/self/maps tells, or "" for memory of the
// program's own.
std::string mappedFile(const void* p) {
    std::ifstream maps("/proc/self/maps");
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    for (std::string line; std::getline(maps, line);) {
        unsigned long long low = 0;
        unsigned long long high = 0;
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx %*s %*s %*s %*s %n", &low, &high, &pathAt) >= 2 &&
            address >= low && address < high) {
            return pathAt > 0 ? line.substr(static_cast<std::size_t>(pathAt)) : "";
        }
    }
    return "";
}

// Runs change in a program of its own, as another program would change the file, and waits
// for it to end.
void inAnotherProgram(void (*change)(const char* path), const std::string& path) {
    const char* const name = path.c_str();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        change(name);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Only calls that are safe in a child of a forked program.
void writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n =
            pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) {
            _exit(1);
        }
        done += static_cast<std::size_t>(n);
    }
}

const std::string& otherContent() {
    static const std::string other = contentOf('Z');
    return other;
}

struct Change {
    const char* name;
    void (*apply)(const char* path);
};

const Change CHANGES[] = {
    {"TruncatedToNothing",
     [](const char* path) {
         if (truncate(path, 0) != 0) {
             _exit(1);
         }
     }},
    {"CutShortInsideAPage",
     [](const char* path) {
         if (truncate(path, 4096 + 100) != 0) {
             _exit(1);
         }
     }},
    {"RewrittenInPlace",
     [](const char* path) {
         const int fd = open(path, O_WRONLY);
         if (fd < 0) {
             _exit(1);
         }
         writeAll(fd, otherContent());
         close(fd);
     }},
    {"Removed",
     [](const char* path) {
         if (unlink(path) != 0) {
             _exit(1);
         }
     }},
    {"RemovedAndWrittenAnew",
     [](const char* path) {
         const int fd = unlink(path) == 0 ? open(path, O_WRONLY | O_CREAT | O_EXCL, 0600) : -1;
         if (fd < 0) {
             _exit(1);
         }
         writeAll(fd, otherContent());
         close(fd);
     }},
};

// How the mapping holds its bytes: a lease on the file, or a copy read while this program
// holds the file open for writing, which rules a lease out.
enum class Way { lease, copy };

class MappedBytes : public testing::TestWithParam<std::tuple<Change, Way>> {};

TEST_P(MappedBytes, StayAsMappedWhateverHappensToTheFile) {
    const auto& [change, way] = GetParam();
    otherContent();  // made before any fork
    const ScratchDir dir;
    const std::string original = contentOf('a');
    const std::string path = dir.write("mapped", original);
    int writer = -1;
    if (way == Way::copy) {
        writer = open(path.c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
    }
    termdb::FileMapping mapping;
    ASSERT_TRUE(mapping.map(path.c_str(), true));
    ASSERT_EQ(mapping.size(), original.size());
    const std::string mapped = mappedFile(mapping.bytes());
    if (way == Way::lease) {
        if (mapped != fs::canonical(path).string()) {
            GTEST_SKIP() << "no read lease could be had on this file system";
        }
    } else {
        EXPECT_EQ(mapped, "") << "the bytes are mapped from the file";
        close(writer);
    }
    inAnotherProgram(change.apply, path);
    EXPECT_EQ(std::string(mapping.bytes(), mapping.size()), original);
}

INSTANTIATE_TEST_SUITE_P(Mapping, MappedBytes,
                         testing::Combine(testing::ValuesIn(CHANGES),
                                          testing::Values(Way::lease, Way::copy)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Way::lease ? "_Leased" : "_Copied");
                         });

// More mappings at once than there are leases to hold: those beyond are copies, and every
// one keeps its bytes; once they are gone, a mapping is leased again.
TEST(FileMapping, MoreMappingsAtOnceThanLeasesKeepTheirBytes) {
    const ScratchDir dir;
    constexpr int COUNT = 20;
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<termdb::FileMapping>> mappings;
    for (int i = 0; i < COUNT; ++i) {
        paths.push_back(dir.write("file" + std::to_string(i), contentOf(static_cast<char>(i))));
        mappings.push_back(std::make_unique<termdb::FileMapping>());
        ASSERT_TRUE(mappings.back()->map(paths.back().c_str(), true));
    }
    const bool leased = mappedFile(mappings[0]->bytes()) == fs::canonical(paths[0]).string();
    for (int i = 0; i < COUNT; ++i) {
        inAnotherProgram(
            [](const char* path) {
                if (truncate(path, 0) != 0) {
                    _exit(1);
                }
            },
            paths[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < COUNT; ++i) {
        const termdb::FileMapping& m = *mappings[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::string(m.bytes(), m.size()), contentOf(static_cast<char>(i))) << i;
    }
    mappings.clear();
    if (!leased) {
        GTEST_SKIP() << "no read lease could be had on this file system";
    }
    const std::string again = dir.write("again", contentOf('q'));
    termdb::FileMapping mapping;
    ASSERT_TRUE(mapping.map(again.c_str(), true));
    EXPECT_EQ(mappedFile(mapping.bytes()), fs::canonical(again).string())
        << "the leases of the mappings gone were not given back";
}

// With ownOnly, only a file of this user's own that no one else may write.
struct OwnerCase {
    const char* name;
    mode_t mode;
    bool anotherUsers;
    bool ownOnly;
    bool mapped;
};

class MappingOwner : public testing::TestWithParam<OwnerCase> {};

TEST_P(MappingOwner, DecidesWhetherTheFileIsMapped) {
    const OwnerCase& c = GetParam();
    if (c.anotherUsers && geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const ScratchDir dir;
    const std::string path = dir.write("file", contentOf('o'));
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    if (c.anotherUsers) {
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    termdb::FileMapping mapping;
    EXPECT_EQ(mapping.map(path.c_str(), c.ownOnly), c.mapped);
    if (c.mapped) {
        EXPECT_EQ(std::string(mapping.bytes(), mapping.size()), contentOf('o'));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mapping, MappingOwner,
    testing::Values(OwnerCase{"OwnFile", 0600, false, true, true},
                    OwnerCase{"OwnFileReadableByAll", 0644, false, true, true},
                    OwnerCase{"OwnFileReadOnly", 0400, false, true, true},
                    OwnerCase{"GroupWritable", 0620, false, true, false},
                    OwnerCase{"WorldWritable", 0602, false, true, false},
                    OwnerCase{"GroupWritableAnyOwner", 0620, false, false, true},
                    OwnerCase{"AnotherUsers", 0600, true, true, false},
                    OwnerCase{"AnotherUsersAnyOwner", 0600, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What is no non-empty regular file is refused, at once, and a mapping that held a file
// holds nothing after such a refusal.
struct RefusedCase {
    const char* name;
    std::string (*make)(const ScratchDir& dir);
};

class MappingRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(MappingRefuses, WhatIsNoRegularFileWithBytes) {
    const ScratchDir dir;
    const std::string good = dir.write("good", contentOf('g'));
    const std::string path = GetParam().make(dir);
    termdb::FileMapping mapping;
    ASSERT_TRUE(mapping.map(good.c_str(), false));
    EXPECT_FALSE(mapping.map(path.c_str(), false));
    EXPECT_EQ(mapping.bytes(), nullptr);
    EXPECT_EQ(mapping.size(), 0u);
    EXPECT_FALSE(mapping.map(path.c_str(), true));
}

INSTANTIATE_TEST_SUITE_P(
    Mapping, MappingRefuses,
    testing::Values(
        RefusedCase{"FifoWithoutWriter",
                    [](const ScratchDir& dir) { return test_support::makeFifo(dir, "fifo"); }},
        RefusedCase{"Folder",
                    [](const ScratchDir& dir) {
                        fs::create_directory(dir.path() / "folder");
                        return (dir.path() / "folder").string();
                    }},
        RefusedCase{"EmptyFile", [](const ScratchDir& dir) { return dir.write("empty", ""); }},
        RefusedCase{"MissingFile",
                    [](const ScratchDir& dir) { return (dir.path() / "missing").string(); }},
        RefusedCase{"DanglingLink",
                    [](const ScratchDir& dir) {
                        return test_support::makeSymlink(dir, "link",
                                                         (dir.path() / "gone").string());
                    }},
        RefusedCase{"Socket",
                    [](const ScratchDir& dir) { return test_support::makeSocket(dir, "socket"); }},
        RefusedCase{"CharacterDevice", [](const ScratchDir&) { return std::string("/dev/zero"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
