// quillarbor-cli build, run as the real program: what it writes, what it refuses, and that a
// failed build never leaves a partial or changed OUT behind.
#include <gtest/gtest.h>
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_dir.h"
#include "special_files.h"
#include "synonym_list.h"
#include "term_data.h"
#include "term_source.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::runProgram;
using test_support::ScratchDir;

const std::string SOURCE_TEXT =
    "big,large,huge,great\r\nlarge,big,great\r\n\r\nhuge,,enormous,big\r\ngreat,big,large";

// The names in a folder, sorted.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Decodes a .lzma file image with liblzma's own reader of the format.
std::optional<std::string> decodeLzmaAlone(const std::string& image) {
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) {
        return std::nullopt;
    }
    std::string out;
    std::vector<std::uint8_t> buffer(1 << 16);
    stream.next_in = reinterpret_cast<const std::uint8_t*>(image.data());
    stream.avail_in = image.size();
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = buffer.size();
        ret = lzma_code(&stream, LZMA_FINISH);
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    }
    lzma_end(&stream);
    if (ret != LZMA_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

std::uint64_t announcedSize(const std::string& image) {
    std::uint64_t size = 0;
    for (int i = 7; i >= 0 && image.size() >= 13; --i) {
        size = size << 8 | static_cast<unsigned char>(image[5 + i]);
    }
    return size;
}

#ifndef _WIN32
mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}
#endif

TEST(CliBuild, WritesTheConvertedTextSilently) {
    const ScratchDir dir;
    const std::string source = dir.write("words.txt", SOURCE_TEXT);
    const std::string out = (dir.path() / "termData.lzma").string();
    const auto result = runProgram(QUILLARBOR_CLI, {"build", source, out});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"termData.lzma", "words.txt"}));

    const std::string image = readFile(out);
    const std::string expected = termdb::convertTermSource(SOURCE_TEXT, source).text;
    const auto decoded = decodeLzmaAlone(image);
    ASSERT_TRUE(decoded.has_value()) << "liblzma cannot decode " << out;
    EXPECT_EQ(*decoded, expected);
    EXPECT_EQ(announcedSize(image), expected.size());

#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~currentUmask()) << "a temporary file's mode leaked";
#endif
}

// The file goes through the program's own loader and lists every record of the source.
TEST(CliBuild, Utf8SourceLoadsWithTheProgramsLoader) {
    const std::vector<std::vector<std::string>> records = {
        {"caf\xE9", "bistro", "coffee house"},
        {"coffee house", "caf\xE9"},
        {"\x80uro", "money", "caf\xE9"},
    };
    const std::string sourceText =
        "\xEF\xBB\xBF"
        "caf\xC3\xA9,bistro,coffee house\n"
        "coffee house,caf\xC3\xA9\n"
        "\xE2\x82\xACuro,money,caf\xC3\xA9\n";
    const ScratchDir dir;
    const std::string source = dir.write("words-utf8.txt", sourceText);
    const std::string out = (dir.path() / "termData.lzma").string();
    const auto result = runProgram(QUILLARBOR_CLI, {"build", "--utf8", source, out});
    ASSERT_EQ(result.status, 0) << result.err;

    auto data = std::make_unique<termdb::TermData>();
    ASSERT_TRUE(termdb::loadTermDataFrom(*data, out.c_str())) << data->errorText;
    EXPECT_EQ(data->termCount, 5);
    ASSERT_EQ(data->recordCount, 3);
    auto list = std::make_unique<termdb::SynonymList>();
    for (int r = 0; r < data->recordCount; ++r) {
        list->addSynonyms(*data, r);
        EXPECT_EQ(std::vector<std::string>(list->synonyms, list->synonyms + list->synonymCount),
                  records[r])
            << "record " << r;
    }
    termdb::releaseTermData(*data);
}

TEST(CliBuild, ReplacesAnExistingOutByRenaming) {
    const ScratchDir dir;
    const std::string source = dir.write("words.txt", SOURCE_TEXT);
    const std::string out = dir.write("termData.lzma", "old contents");
    // A second name for the old file: rewriting OUT in place would change it too.
    const fs::path oldName = dir.path() / "old.lzma";
    fs::create_hard_link(out, oldName);

    const auto result = runProgram(QUILLARBOR_CLI, {"build", source, out});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(oldName), "old contents");
    const auto decoded = decodeLzmaAlone(readFile(out));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, termdb::convertTermSource(SOURCE_TEXT, source).text);
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"old.lzma", "termData.lzma", "words.txt"}));
}

TEST(CliBuild, KeepsAnExistingOutsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits; a read-only OUT is refused "
                    "(CliBuildRefusal.OutIsReadOnly)";
#endif
    const ScratchDir dir;
    const std::string source = dir.write("words.txt", SOURCE_TEXT);
    const std::string out = dir.write("termData.lzma", "old contents");
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const auto result = runProgram(QUILLARBOR_CLI, {"build", source, out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(decodeLzmaAlone(readFile(out)).has_value());
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

#ifdef _WIN32
// Windows keeps attributes where POSIX keeps permission bits: a hidden OUT stays hidden.
TEST(CliBuild, KeepsAnExistingOutsAttributes) {
    const ScratchDir dir;
    const std::string source = dir.write("words.txt", SOURCE_TEXT);
    const std::string out = dir.write("termData.lzma", "old contents");
    const std::wstring name = fs::path(out).wstring();
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    const auto result = runProgram(QUILLARBOR_CLI, {"build", source, out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(decodeLzmaAlone(readFile(out)).has_value());
    EXPECT_NE(GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}
#endif

// A link stays a link: the file it leads to gets the new contents.
TEST(CliBuild, WritesThroughASymlinkOut) {
    const ScratchDir dir;
    const std::string source = dir.write("words.txt", SOURCE_TEXT);
    fs::create_directory(dir.path() / "data");
    const std::string real = dir.write("data/real.lzma", "old contents");
    const std::string out = test_support::makeSymlink(dir, "termData.lzma", "data/real.lzma");
    if (out.empty()) {
        GTEST_SKIP() << "symbolic links cannot be made here";
    }

    const auto result = runProgram(QUILLARBOR_CLI, {"build", source, out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(out));
    const auto decoded = decodeLzmaAlone(readFile(real));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, termdb::convertTermSource(SOURCE_TEXT, source).text);
    EXPECT_EQ(listing(dir.path() / "data"), std::vector<std::string>{"real.lzma"});
}

// A path as the UTF-8 text the program takes on every platform.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Names that no single code page holds reach their files: on Windows the arguments come
// from the UTF-16 command line and the files open through the wide APIs.
TEST(CliBuild, ReachesFilesWhoseNamesNoCodePageHolds) {
    const ScratchDir dir;
    const fs::path folder = dir.path() / fs::path(u8"Тезаурус 数据");
    fs::create_directory(folder);
    const fs::path source = folder / fs::path(u8"wörter-λέξεις.txt");
    std::ofstream(source, std::ios::binary) << SOURCE_TEXT;
    const fs::path out = folder / fs::path(u8"termData-ß-Ω.lzma");

    const auto built = runProgram(QUILLARBOR_CLI, {"build", utf8(source), utf8(out)});
    ASSERT_EQ(built.status, 0) << built.err;
    const auto decoded = decodeLzmaAlone(readFile(out));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, termdb::convertTermSource(SOURCE_TEXT, "").text);

    const auto info = runProgram(QUILLARBOR_CLI, {"--data", utf8(out), "info"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.substr(0, 18), "terms 5\nrecords 4\n");

    const std::string missing = utf8(folder / fs::path(u8"ничего.txt"));
    const auto refused = runProgram(QUILLARBOR_CLI, {"build", missing, utf8(out)});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "quillarbor-cli: cannot read '" + missing + "': No such file or directory\n");
}

// Running out of memory is a message and status 2, never an abort, and OUT stays.
TEST(CliBuild, ReportsRunningOutOfMemory) {
    if (UNDER_ADDRESS_SANITIZER) {
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
    }
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no prlimit to run the program with too little memory";
#endif
    if (!fs::exists("/usr/bin/prlimit")) {
        GTEST_SKIP() << "prlimit (util-linux) is missing";
    }
    const ScratchDir dir;
    // 64 MiB of long terms: the source and the text made from it cannot both fit.
    std::string text;
    for (int i = 0; text.size() < (64u << 20); ++i) {
        text += "term" + std::to_string(i) + std::string(4000, 'a') + "\n";
    }
    const std::string source = dir.write("words.txt", text);
    const std::string out = dir.write("termData.lzma", "old contents");

    const auto result = runProgram("/usr/bin/prlimit", {"--as=" + std::to_string(120u << 20), "--",
                                                        QUILLARBOR_CLI, "build", source, out});
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.err,
              "quillarbor-cli: not enough memory to build the term data from '" + source + "'\n");
    EXPECT_EQ(readFile(out), "old contents");
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"termData.lzma", "words.txt"}));
}

TEST(CliBuild, BuildsALongRecordThatIsListedWhole) {
    std::string line = "root";
    std::string listed = "root\n";
    for (int i = 1; i < 2000; ++i) {
        line += ",w" + std::to_string(i);
        listed += "w" + std::to_string(i) + "\n";
    }
    const ScratchDir dir;
    const std::string source = dir.write("long.txt", "a,b\r\n" + line + "\r\n");
    const std::string out = (dir.path() / "termData.lzma").string();
    const auto built = runProgram(QUILLARBOR_CLI, {"build", source, out});
    EXPECT_EQ(built.status, 0);
    EXPECT_EQ(built.err, "");
    const auto shown = runProgram(QUILLARBOR_CLI, {"--data", out, "synonyms", "root"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, listed);
}

enum class SourceKind {
    Text,        // a regular file holding RefusalCase::source
    Missing,     // no such file
    Folder,      // a folder
    Fifo,        // a FIFO that nobody writes to: opening it plainly would wait forever
    ZeroDevice,  // a device node that reads as endless zero bytes
    HundredGiB,  // a sparse file of 100 GiB (8 on Windows), far more than a text may hold
};

enum class OutKind {
    New,             // OUT does not exist yet
    Existing,        // OUT holds an older file, which must stay as it was
    MissingFolder,   // OUT's folder does not exist
    Folder,          // OUT names a folder
    ReadOnly,        // OUT is an older file without write permission
    Fifo,            // OUT names a FIFO
    ZeroDevice,      // OUT names a device node
    DanglingLink,    // OUT is a symbolic link to nothing
    SameAsSource,    // OUT is SOURCE's own path
    SourceDotSlash,  // OUT names SOURCE by another path
    HardLink,        // OUT is a second name of SOURCE's file
    Symlink,         // OUT is a symbolic link to SOURCE
};

struct RefusalCase {
    const char* name;
    SourceKind sourceKind;
    const char* source;  // the text of a SourceKind::Text source
    bool utf8;
    OutKind out;
    const char* error;  // {SOURCE} and {OUT} stand for the paths given
};

void PrintTo(const RefusalCase& row, std::ostream* os) {
    *os << row.name;
}

std::string fillIn(std::string text, const std::string& source, const std::string& out) {
    for (const auto& [key, value] :
         {std::pair{std::string("{SOURCE}"), source}, std::pair{std::string("{OUT}"), out}}) {
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key)) {
            text.replace(at, key.size(), value);
        }
    }
    return text;
}

// A sparse source far beyond the 2 GiB limit. Wine refuses to make a file larger than the
// disk's free space, holes or not, so the Windows run makes a smaller one.
#ifdef _WIN32
constexpr std::uintmax_t HUGE_SOURCE_BYTES = std::uintmax_t{8} << 30;
#else
constexpr std::uintmax_t HUGE_SOURCE_BYTES = std::uintmax_t{100} << 30;
#endif

// A device where a file is expected: a private /dev/zero node on POSIX (root only), and on
// Windows the null device, which every folder holds under the name NUL.
std::string deviceNode(const ScratchDir& dir, std::string_view name) {
#ifdef _WIN32
    static_cast<void>(name);
    return (dir.path() / "NUL").string();
#else
    return test_support::makeZeroDevice(dir, name);
#endif
}

// Makes the source the row asks for; "" when this process may not (device nodes need root).
std::string makeSource(const ScratchDir& dir, const RefusalCase& row) {
    const std::string path = (dir.path() / "words.txt").string();
    switch (row.sourceKind) {
        case SourceKind::Text:
            return dir.write("words.txt", row.source);
        case SourceKind::Missing:
            return path;
        case SourceKind::Folder:
            fs::create_directory(path);
            return path;
        case SourceKind::Fifo:
            return test_support::makeFifo(dir, "words.txt");
        case SourceKind::ZeroDevice:
            return deviceNode(dir, "words.txt");
        case SourceKind::HundredGiB:
            dir.write("words.txt", "a,b\n");
            fs::resize_file(path, HUGE_SOURCE_BYTES);
            return path;
    }
    return path;
}

// Makes OUT as the row asks for; "" when this process may not.
std::string makeOut(const ScratchDir& dir, const RefusalCase& row, const std::string& source) {
    const std::string path = (dir.path() / "termData.lzma").string();
    switch (row.out) {
        case OutKind::New:
            return path;
        case OutKind::Existing:
            return dir.write("termData.lzma", "old contents");
        case OutKind::MissingFolder:
            return (dir.path() / "missing" / "termData.lzma").string();
        case OutKind::Folder:
            fs::create_directory(path);
            return path;
        case OutKind::ReadOnly:
            dir.write("termData.lzma", "old contents");
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
            return path;
        case OutKind::Fifo:
            return test_support::makeFifo(dir, "termData.lzma");
        case OutKind::ZeroDevice:
            return deviceNode(dir, "termData.lzma");
        case OutKind::DanglingLink:
            return test_support::makeSymlink(dir, "termData.lzma", "nowhere.lzma");
        case OutKind::SameAsSource:
            return source;
        case OutKind::SourceDotSlash:
            return (dir.path() / "." / "words.txt").string();
        case OutKind::HardLink:
            fs::create_hard_link(source, path);
            return path;
        case OutKind::Symlink:
            return test_support::makeSymlink(dir, "termData.lzma", "words.txt");
    }
    return path;
}

class CliBuildRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliBuildRefusal, ExitsWithStatusTwoAndLeavesEverythingAlone) {
    const RefusalCase& row = GetParam();
    const ScratchDir dir;
    const std::string source = makeSource(dir, row);
    const std::string out = source.empty() ? "" : makeOut(dir, row, source);
    if (out.empty()) {
        GTEST_SKIP() << "this system or user cannot make that kind of file (device nodes need "
                        "root; Windows has no FIFOs, and links need a right there)";
    }
    const auto before = listing(dir.path());
    const std::string sourceBefore = row.sourceKind == SourceKind::Text ? readFile(source) : "";
    const std::string outBefore = fs::is_regular_file(out) ? readFile(out) : "";

    std::vector<std::string> args = {"build"};
    if (row.utf8) {
        args.push_back("--utf8");
    }
    args.push_back(source);
    args.push_back(out);
    const auto result = runProgram(QUILLARBOR_CLI, args);

    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, fillIn(row.error, source, out));
    EXPECT_EQ(listing(dir.path()), before) << "a temporary or partial file was left";
    if (row.sourceKind == SourceKind::Text) {
        EXPECT_EQ(readFile(source), sourceBefore) << "the source changed";
    }
    if (fs::is_regular_file(out)) {
        EXPECT_EQ(readFile(out), outBefore) << "OUT changed";
    }
#ifndef _WIN32
    if (row.out == OutKind::Fifo || row.out == OutKind::ZeroDevice) {
        EXPECT_EQ(fs::symlink_status(out).type(),
                  row.out == OutKind::Fifo ? fs::file_type::fifo : fs::file_type::character)
            << "OUT was replaced";
    }
#endif
    // A read-only file would outlast its folder on Windows.
    std::error_code ignored;
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::add, ignored);
}

constexpr const char* GOOD = "a,b\r\n";
constexpr const char* SAME_FILE =
    "quillarbor-cli: cannot write '{OUT}': OUT is the same file as SOURCE\n";
constexpr const char* NOT_REGULAR_OUT =
    "quillarbor-cli: cannot write '{OUT}': OUT exists and is not a regular file\n";
constexpr const char* NOT_REGULAR_SOURCE =
    "quillarbor-cli: cannot read '{SOURCE}': not a regular file\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBuildRefusal,
    testing::Values(
        RefusalCase{"DotInATerm", SourceKind::Text, "a,b\r\nc.d,e\r\n", false, OutKind::New,
                    "{SOURCE}:2: term \"c.d\" contains '.' (field 1)\n"},
        RefusalCase{"DotInATermKeepsTheOldOut", SourceKind::Text, "a,b\r\nc,d.\r\n", false,
                    OutKind::Existing, "{SOURCE}:2: term \"d.\" contains '.' (field 2)\n"},
        RefusalCase{"Windows1252ReadAsUtf8", SourceKind::Text, "caf\xE9\r\n", true,
                    OutKind::Existing, "{SOURCE}:1: invalid UTF-8 at byte 4 of the line\n"},
        RefusalCase{"CharacterBeyondWindows1252", SourceKind::Text, "a\n\xE4\xB8\x80\n", true,
                    OutKind::New,
                    "{SOURCE}:2: U+4E00 cannot be written in Windows-1252 (byte 1 of the line)\n"},
        RefusalCase{"EmptySource", SourceKind::Text, "", false, OutKind::Existing,
                    "{SOURCE}: no record: the source holds no term\n"},
        RefusalCase{"OnlyCommasAndBlanks", SourceKind::Text, ",,\r\n , \t,\n\n", false,
                    OutKind::New, "{SOURCE}: no record: the source holds no term\n"},
        RefusalCase{"MissingSource", SourceKind::Missing, "", false, OutKind::Existing,
                    "quillarbor-cli: cannot read '{SOURCE}': No such file or directory\n"},
        RefusalCase{"SourceIsAFolder", SourceKind::Folder, "", false, OutKind::New,
                    "quillarbor-cli: cannot read '{SOURCE}': Is a directory\n"},
        RefusalCase{"SourceIsAFifoWithoutWriter", SourceKind::Fifo, "", false, OutKind::Existing,
                    NOT_REGULAR_SOURCE},
        RefusalCase{"SourceIsAnEndlessDevice", SourceKind::ZeroDevice, "", false, OutKind::Existing,
                    NOT_REGULAR_SOURCE},
        RefusalCase{"SourceOf100GiB", SourceKind::HundredGiB, "", false, OutKind::Existing,
                    "quillarbor-cli: cannot read '{SOURCE}': it is larger than the 2 GiB a term "
                    "data text may hold\n"},
        RefusalCase{"OutFolderMissing", SourceKind::Text, GOOD, false, OutKind::MissingFolder,
                    "quillarbor-cli: cannot write '{OUT}': No such file or directory\n"},
        RefusalCase{"OutIsAFolder", SourceKind::Text, GOOD, false, OutKind::Folder,
                    "quillarbor-cli: cannot write '{OUT}': Is a directory\n"},
        RefusalCase{"OutIsReadOnly", SourceKind::Text, GOOD, false, OutKind::ReadOnly,
                    "quillarbor-cli: cannot write '{OUT}': OUT is read-only\n"},
        RefusalCase{"OutIsAFifo", SourceKind::Text, GOOD, false, OutKind::Fifo, NOT_REGULAR_OUT},
        RefusalCase{"OutIsADevice", SourceKind::Text, GOOD, false, OutKind::ZeroDevice,
                    NOT_REGULAR_OUT},
        RefusalCase{"OutIsADanglingLink", SourceKind::Text, GOOD, false, OutKind::DanglingLink,
                    "quillarbor-cli: cannot write '{OUT}': OUT is a symbolic link to nothing\n"},
        RefusalCase{"OutIsTheSource", SourceKind::Text, GOOD, false, OutKind::SameAsSource,
                    SAME_FILE},
        RefusalCase{"OutIsTheSourceByAnotherPath", SourceKind::Text, GOOD, false,
                    OutKind::SourceDotSlash, SAME_FILE},
        RefusalCase{"OutIsAHardLinkToTheSource", SourceKind::Text, GOOD, false, OutKind::HardLink,
                    SAME_FILE},
        RefusalCase{"OutIsASymlinkToTheSource", SourceKind::Text, GOOD, false, OutKind::Symlink,
                    SAME_FILE}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
