// readLzmaFile on real files: every error code and text, and the decoding outcomes that
// the header and the payload lead to.
#include "lzma_file.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lzma_file_writer.h"
#include "scratch_dir.h"
#include "special_files.h"
#include "term_file.h"

namespace {

using test_support::ScratchDir;

constexpr std::int32_t UNTOUCHED = -12345;

// Text with repeats, so that the streams hold matches as well as literals.
std::string sampleText() {
    return test_support::termText({{"big", "large", "huge", "great", "vast"},
                                   {"large", "big", "great", "ample"},
                                   {"huge", "vast", "big", "enormous", "immense"},
                                   {"small", "little", "tiny", "minute"},
                                   {"little", "small", "tiny", "wee"}});
}

std::string encode(const std::string& data, bool endMarker = false) {
    const auto image = termdb::encodeLzmaAlone(data, {.endMarker = endMarker});
    if (!image) {
        std::abort();
    }
    return *image;
}

// Header fields patched into a file image.
std::string withAnnounced(std::string image, std::uint64_t size) {
    return termdb::withLzmaAnnouncedSize(std::move(image), size);
}
std::string withProps(std::string image, unsigned char props) {
    return termdb::withLzmaProps(std::move(image), props);
}

std::string header(unsigned char props, std::uint64_t announced) {
    return termdb::lzmaHeader(props, 0, announced);
}

// The default properties byte: lc 3, lp 0, pb 2.
constexpr unsigned char DEFAULT_PROPS = termdb::lzmaPropsByte(3, 0, 2);

// A range coder that codes every bit with a fresh probability (one half). Payloads built
// from it show decoder decisions that no encoder would make, such as a match reaching
// before the start of the output. Every bit below uses a context of its own, so one half
// is what the decoder expects for each.
class FreshBitEncoder {
  public:
    FreshBitEncoder& bits(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            bit((value >> i) & 1);
        }
        return *this;
    }
    std::string finish() {
        for (int i = 0; i < 5; ++i) {
            shiftLow();
        }
        return out_;
    }

  private:
    void bit(std::uint32_t b) {
        const std::uint32_t bound = (range_ >> 11) * 1024;
        if (b == 0) {
            range_ = bound;
        } else {
            low_ += bound;
            range_ -= bound;
        }
        while (range_ < (1u << 24)) {
            range_ <<= 8;
            shiftLow();
        }
    }
    void shiftLow() {
        if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            const auto carry = static_cast<unsigned char>(low_ >> 32);
            unsigned char byte = cache_;
            do {
                out_.push_back(static_cast<char>(byte + carry));
                byte = 0xFF;
            } while (--cacheSize_ != 0);
            cache_ = static_cast<unsigned char>(low_ >> 24);
        }
        ++cacheSize_;
        low_ = (low_ & 0x00FFFFFF) << 8;
    }

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFF;
    unsigned char cache_ = 0;
    std::uint64_t cacheSize_ = 1;
    std::string out_;
};

// The literal 'a' at position 0, then a match of length 2 whose distance slot is given:
// slot 0 reaches one byte back (valid at position 1), slot 1 two bytes back (before the
// start). With pb 2 the match's contexts differ from the literal's.
std::string literalThenMatch(std::uint32_t distanceSlot) {
    return FreshBitEncoder{}
        .bits(0, 1)    // is_match: literal
        .bits('a', 8)  // the literal, through its bit tree
        .bits(1, 1)    // is_match: match
        .bits(0, 1)    // is_rep: a new distance
        .bits(0, 1)    // length choice: low lengths
        .bits(0, 3)    // low length tree: length 2
        .bits(distanceSlot, 6)
        .finish();
}

// A repeated match as the very first decision (a one-byte repeat begins this way).
std::string repeatAtStart() {
    return FreshBitEncoder{}.bits(1, 1).bits(1, 1).bits(0, 1).bits(0, 1).finish();
}

struct ReadCase {
    const char* name;
    std::function<std::string(const ScratchDir&)> makeFile;  // returns the path to read
    std::int32_t code;
    const char* text;
    // The decoded bytes on success; none when the call returns null.
    std::optional<std::string> decoded;
};

std::function<std::string(const ScratchDir&)> file(std::string bytes) {
    return [bytes](const ScratchDir& dir) { return dir.write("data.lzma", bytes); };
}

// A file of the given size that starts with a valid header, the rest a hole.
std::function<std::string(const ScratchDir&)> largeFile(std::uintmax_t size) {
    return [size](const ScratchDir& dir) {
        const std::string path =
            dir.write("large.lzma", encode(sampleText()).substr(0, termdb::LZMA_HEADER_SIZE) +
                                        std::string(100, '\0'));
        std::filesystem::resize_file(path, size);
        return path;
    };
}

const std::string TEXT = sampleText();
const std::string IMAGE = encode(TEXT);
const std::string PAYLOAD = IMAGE.substr(termdb::LZMA_HEADER_SIZE);
constexpr const char* DECODING_ERROR = "\nDecoding error = 1";

const ReadCase READ_CASES[] = {
    {"MissingFile", [](const ScratchDir& dir) { return (dir.path() / "absent.lzma").string(); }, 1,
     "Cannot open input file", std::nullopt},
    // Only regular files are read, and nothing else may block or feed endless bytes.
    {"Directory", [](const ScratchDir& dir) { return dir.path().string(); }, 1,
     "Cannot open input file", std::nullopt},
    {"FifoWithoutWriter", [](const ScratchDir& dir) { return test_support::makeFifo(dir, "f"); }, 1,
     "Cannot open input file", std::nullopt},
    {"SymlinkToFifo",
     [](const ScratchDir& dir) {
         return test_support::makeSymlink(dir, "link", test_support::makeFifo(dir, "f"));
     },
     1, "Cannot open input file", std::nullopt},
    {"Socket", [](const ScratchDir& dir) { return test_support::makeSocket(dir, "s"); }, 1,
     "Cannot open input file", std::nullopt},
    {"ZeroDevice", [](const ScratchDir& dir) { return test_support::makeZeroDevice(dir, "zero"); },
     1, "Cannot open input file", std::nullopt},
    {"EmptyFile", file(""), 4, "Cannot read input file", std::nullopt},
    {"FourBytes", file(IMAGE.substr(0, 4)), 4, "Cannot read input file", std::nullopt},
    {"PropsAndDictionaryOnly", file(IMAGE.substr(0, 5)), 4, "Cannot read input file", std::nullopt},
    {"TwelveBytes", file(IMAGE.substr(0, 12)), 4, "Cannot read input file", std::nullopt},
    {"FileOfTwoGiB", largeFile(std::uintmax_t{1} << 31), 4, "Cannot read input file", std::nullopt},
    // A 32-bit count of this size would wrap to a small, plausible one.
    {"FileOfFourGiBAndSome", largeFile((std::uintmax_t{1} << 32) + 100), 4,
     "Cannot read input file", std::nullopt},

    {"SizeAllOnes", file(withAnnounced(IMAGE, ~std::uint64_t{0})), 5,
     "Stream with EOS marker is not supported", std::nullopt},
    {"SizeAllOnesBeforeBadProps", file(withProps(withAnnounced(IMAGE, ~std::uint64_t{0}), 255)), 5,
     "Stream with EOS marker is not supported", std::nullopt},
    {"SizeAllOnesWithoutPayload", file(header(DEFAULT_PROPS, ~std::uint64_t{0})), 5,
     "Stream with EOS marker is not supported", std::nullopt},

    {"Props225", file(withProps(IMAGE, 225)), 7, "Incorrect stream properties", std::nullopt},
    {"Props255", file(withProps(IMAGE, 255)), 7, "Incorrect stream properties", std::nullopt},
    // Valid in the header, beyond what liblzma decodes: lc + lp must stay within 4.
    {"Lc5", file(withProps(IMAGE, 5)), 7, "Incorrect stream properties", std::nullopt},
    {"Lc3Lp2", file(withProps(IMAGE, 2 * 9 + 3)), 7, "Incorrect stream properties", std::nullopt},
    {"Lc8Lp4Pb4", file(withProps(IMAGE, 224)), 7, "Incorrect stream properties", std::nullopt},

    {"SizeTooLargeToAllocate", file(withAnnounced(IMAGE, 0xFEFFFFFFFFFFFFFF)), 7,
     "Cannot allocate memory", std::nullopt},
    {"SizeWithOnlyItsTopByteAllOnes", file(withAnnounced(IMAGE, 0xFF00000000000000)), 7,
     "Cannot allocate memory", std::nullopt},
    {"SizeBeyondThe32BitCount", file(withAnnounced(IMAGE, std::uint64_t{1} << 31)), 7,
     "Cannot allocate memory", std::nullopt},
    {"SizeAbove4GiB", file(withAnnounced(IMAGE, std::uint64_t{1} << 32)), 7,
     "Cannot allocate memory", std::nullopt},

    {"EmptyPayload", file(header(DEFAULT_PROPS, 10)), 8, DECODING_ERROR, std::nullopt},
    {"EmptyPayloadSizeZero", file(header(DEFAULT_PROPS, 0)), 8, DECODING_ERROR, std::nullopt},
    {"FourBytePayloadSizeZero", file(header(DEFAULT_PROPS, 0) + PAYLOAD.substr(0, 4)), 8,
     DECODING_ERROR, std::nullopt},
    {"PayloadCutShort", file(IMAGE.substr(0, IMAGE.size() / 2)), 8, DECODING_ERROR, std::nullopt},
    {"SizeLargerThanStream", file(withAnnounced(IMAGE, TEXT.size() + 1)), 8, DECODING_ERROR,
     std::nullopt},
    {"FirstPayloadByteNotZero",
     file(IMAGE.substr(0, termdb::LZMA_HEADER_SIZE) + '\x01' + PAYLOAD.substr(1)), 8,
     DECODING_ERROR, std::nullopt},
    {"MatchBeforeStart", file(header(DEFAULT_PROPS, 3) + literalThenMatch(1)), 8, DECODING_ERROR,
     std::nullopt},
    {"RepeatAsFirstOutput", file(header(DEFAULT_PROPS, 1) + repeatAtStart()), 8, DECODING_ERROR,
     std::nullopt},

    {"SizeZero", file(withAnnounced(IMAGE, 0)), 0, "", std::nullopt},
    {"SizeZeroFiveBytePayload", file(header(DEFAULT_PROPS, 0) + std::string(5, '\0')), 0, "",
     std::nullopt},
    {"Decodes", file(IMAGE), 0, "", TEXT},
    {"SymlinkToFile",
     [](const ScratchDir& dir) {
         return test_support::makeSymlink(dir, "link", dir.write("real.lzma", IMAGE));
     },
     0, "", TEXT},
    {"DictionarySizeIgnored",
     file(termdb::lzmaHeader(static_cast<unsigned char>(IMAGE[0]), 1, TEXT.size()) + PAYLOAD), 0,
     "", TEXT},
    {"PayloadFollowedByGarbage", file(IMAGE + std::string(64, '\x5A')), 0, "", TEXT},
    {"SizeSmallerThanStream", file(withAnnounced(IMAGE, 10)), 0, "", TEXT.substr(0, 10)},
    {"EndMarkerAtAnnouncedSize", file(encode(TEXT, true)), 0, "", TEXT},
    {"EndMarkerBeforeAnnouncedSize", file(withAnnounced(encode(TEXT, true), TEXT.size() + 500)), 0,
     "", TEXT},
    {"MatchWithinOutput", file(header(DEFAULT_PROPS, 3) + literalThenMatch(0)), 0, "", "aaa"},
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadLzmaFile : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadLzmaFile, GivesCodeTextAndBytes) {
    const ReadCase& c = GetParam();
    const ScratchDir dir;
    const std::string path = c.makeFile(dir);
    if (path.empty()) {
        GTEST_SKIP() << "this process may not make the file (device nodes need root)";
    }

    std::int32_t length = UNTOUCHED;
    std::int32_t code = -1;
    const char* text = nullptr;
    char* result = termdb::readLzmaFile(path.c_str(), length, code, text);

    EXPECT_EQ(code, c.code) << "file " << path;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), c.text);
    if (c.decoded) {
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(length, static_cast<std::int32_t>(c.decoded->size()));
        EXPECT_EQ(std::string(result, length), *c.decoded);
    } else {
        EXPECT_EQ(result, nullptr);
        // Written only on success; a size of zero succeeds with nothing decoded.
        EXPECT_EQ(length, c.code == 0 ? 0 : UNTOUCHED);
    }
    std::free(result);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadLzmaFile, testing::ValuesIn(READ_CASES),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             return std::string(info.param.name);
                         });

// The properties byte decides lc, lp and pb; a stream made with other values than the
// defaults decodes only when the reader splits the byte the same way.
struct PropsCase {
    const char* name;
    std::uint32_t lc, lp, pb;
};

std::string encodeWithProps(const std::string& data, const PropsCase& props) {
    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, 6)) {
        std::abort();
    }
    options.lc = props.lc;
    options.lp = props.lp;
    options.pb = props.pb;
    options.ext_flags = 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::string out = header(termdb::lzmaPropsByte(props.lc, props.lp, props.pb), data.size());
    std::size_t written = out.size();
    out.resize(out.size() + data.size() * 2 + 4096);
    if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(data.data()),
                               data.size(), reinterpret_cast<std::uint8_t*>(out.data()), &written,
                               out.size()) != LZMA_OK) {
        std::abort();
    }
    out.resize(written);
    return out;
}

void PrintTo(const PropsCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadLzmaFileProps : public testing::TestWithParam<PropsCase> {};

TEST_P(ReadLzmaFileProps, DecodesStreamMadeWithThem) {
    const PropsCase& props = GetParam();
    // Bytes whose values and positions vary, so that each of lc, lp and pb matters.
    std::string data = TEXT;
    for (int i = 0; i < 3000; ++i) {
        data += static_cast<char>((i * 37) ^ (i >> 3));
    }
    const ScratchDir dir;
    const std::string path = dir.write("props.lzma", encodeWithProps(data, props));

    std::int32_t length = UNTOUCHED;
    std::int32_t code = -1;
    const char* text = nullptr;
    char* result = termdb::readLzmaFile(path.c_str(), length, code, text);

    ASSERT_NE(result, nullptr) << "lc " << props.lc << " lp " << props.lp << " pb " << props.pb
                               << ": code " << code << " " << text;
    EXPECT_EQ(std::string(result, length), data);
    std::free(result);
}

INSTANTIATE_TEST_SUITE_P(
    Props, ReadLzmaFileProps,
    testing::Values(PropsCase{"Lc0Lp0Pb0", 0, 0, 0}, PropsCase{"Lc4Lp0Pb4", 4, 0, 4},
                    PropsCase{"Lc0Lp4Pb0", 0, 4, 0}, PropsCase{"Lc1Lp3Pb1", 1, 3, 1},
                    PropsCase{"Lc2Lp2Pb3", 2, 2, 3}),
    [](const testing::TestParamInfo<PropsCase>& info) { return std::string(info.param.name); });

// The decoding-failure text lives in the reader's own buffer and outlives the call.
TEST(ReadLzmaFileText, DecodingFailureTextOutlivesTheCall) {
    const ScratchDir dir;
    const std::string bad = dir.write("bad.lzma", header(DEFAULT_PROPS, 10));
    const std::string missing = (dir.path() / "absent.lzma").string();

    std::int32_t length = UNTOUCHED;
    std::int32_t code = -1;
    const char* first = nullptr;
    EXPECT_EQ(termdb::readLzmaFile(bad.c_str(), length, code, first), nullptr);
    const char* second = nullptr;
    EXPECT_EQ(termdb::readLzmaFile(missing.c_str(), length, code, second), nullptr);
    EXPECT_EQ(std::string(first), DECODING_ERROR);
    EXPECT_EQ(std::string(second), "Cannot open input file");
}

// The writer tells its progress as it goes: the counts never fall, never pass the data's size
// and end at it, and the file it writes while telling reads back whole.
TEST(EncodeLzmaAloneProgress, RisesToTheWholeAndTheFileReadsBack) {
    std::string data;
    for (std::size_t i = 0; data.size() < (std::size_t{3} << 20); ++i) {
        data += "term" + std::to_string(i * 7919 % 100003) + '\0';
    }
    std::vector<std::uint64_t> told;
    const auto image = termdb::encodeLzmaAlone(
        data, {.preset = 1, .progress = [&](std::uint64_t done, std::uint64_t total) {
                   EXPECT_EQ(total, data.size());
                   told.push_back(done);
               }});
    ASSERT_TRUE(image);
    ASSERT_GE(told.size(), 2U) << "a 3 MiB text is told in more than one step";
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LT(told.front(), data.size());
    EXPECT_EQ(told.back(), data.size());

    const ScratchDir dir;
    const std::string path = dir.write("told.lzma", *image);
    std::int32_t length = UNTOUCHED;
    std::int32_t code = -1;
    const char* text = nullptr;
    char* result = termdb::readLzmaFile(path.c_str(), length, code, text);
    ASSERT_NE(result, nullptr) << code << " " << text;
    EXPECT_EQ(std::string(result, length), data);
    std::free(result);
}

}  // namespace
