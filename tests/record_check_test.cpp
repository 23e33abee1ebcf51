// The quick record-body test against its definition, on a table and on random bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "record_check.h"

namespace {

using termdb::recordBodyIsPlain;

// The definition, one byte at a time: numbers of 1 to maxDigits - 1 digits, each followed
// by exactly one blank, and nothing else.
bool plainByDefinition(const std::string& body, int maxDigits) {
    if (body.empty()) {
        return false;
    }
    // This is the length of the run of digits being read, and 0 right after a blank.
    int digits = 0;
    for (const char c : body) {
        if (c >= '0' && c <= '9') {
            // With maxDigits 6, "12345" passes and the sixth digit of "123456" is refused.
            if (++digits >= maxDigits) {
                return false;
            }
        } else if (c == ' ' && digits > 0) {
            digits = 0;
        } else {
            // A blank with no digit before it lands here as well, which rules out leading and
            // double blanks.
            return false;
        }
    }
    // Digits left over mean that the last number has no blank after it, as in "12 3".
    return digits == 0;
}

// Places body at the start of a buffer with room after it, or at its very end, so that
// both the 64-byte path and the byte-by-byte path are used.
bool check(const std::string& body, int maxDigits, bool atTextEnd) {
    // With 64 bytes behind the body, a block read from any place in it stays inside the buffer.
    // The filler is neither digit nor blank, so a check that ran past the body would refuse a
    // plain one.
    const std::size_t room = atTextEnd ? 0 : 64;
    std::string buffer = body + std::string(room, '-');
    const char* begin = buffer.data();
    return recordBodyIsPlain(begin, begin + body.size(), begin + buffer.size(), maxDigits);
}

struct BodyCase {
    const char* name;
    std::string body;
    bool plain;
};

class RecordBodyIsPlain : public testing::TestWithParam<BodyCase> {};

TEST_P(RecordBodyIsPlain, AgreesWithTheDefinition) {
    const BodyCase& c = GetParam();
    // The answer must not depend on what follows the body, so both placements expect the same.
    for (const bool atEnd : {false, true}) {
        EXPECT_EQ(check(c.body, 6, atEnd), c.plain) << "body '" << c.body << "' at end " << atEnd;
    }
    // The definition is held to the table too, since the random test relies on it alone.
    EXPECT_EQ(plainByDefinition(c.body, 6), c.plain);
}

const std::string sixtyFourDigits = std::string(63, '1') + " ";

// ':' and '/' are the neighbours of the digits in ASCII, and 0xB9 is '9' with the top bit set.
INSTANTIATE_TEST_SUITE_P(
    RecordCheck, RecordBodyIsPlain,
    testing::Values(
        BodyCase{"OneNumber", "0 ", true}, BodyCase{"SeveralNumbers", "12 3 45678 ", true},
        BodyCase{"Empty", "", false}, BodyCase{"NoFinalBlank", "12 3", false},
        BodyCase{"LeadingBlank", " 12 ", false}, BodyCase{"DoubleBlank", "1  2 ", false},
        BodyCase{"Letter", "1 x ", false}, BodyCase{"HighByte", "1 \xb9 ", false},
        BodyCase{"ColonJustAfterNine", "1: ", false}, BodyCase{"SlashJustBeforeZero", "1/ ", false},
        BodyCase{"AsManyDigitsAsTheLargestNumber", "1 123456 ", false},
        BodyCase{"OneDigitFewer", "1 12345 ", true},
        BodyCase{"LongDigitRunAcrossABlock", std::string(60, '7') + "12345 ", false},
        BodyCase{"RunEndingAtABlockEdge", std::string(58, ' ') + "12345 ", false},
        BodyCase{"DoubleBlankAcrossABlock",
                 [] {
                     std::string s;
                     while (s.size() < 62) {
                         s += "1 ";
                     }
                     // The 62 bytes so far put '2' at offset 62 and the two blanks at 63 and 64,
                     // on either side of the block edge.
                     return s + "2  3 ";
                 }(),
                 false},
        BodyCase{"NumbersAcrossSeveralBlocks",
                 [] {
                     std::string s;
                     for (int i = 0; i < 100; ++i) {
                         // The numbers run from 0 to 9603, below the digit limit, and fill 486
                         // bytes, more than seven blocks.
                         s += std::to_string(i * 97 % 10000) + " ";
                     }
                     return s;
                 }(),
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordBodyIsPlainRandom, AgreesWithTheDefinitionOnRandomBodies) {
    // The fixed seed lets a failure be repeated with the same build.
    std::mt19937 random(20261218);
    const char alphabet[] = "0123456789          x-";
    for (int i = 0; i < 200000; ++i) {
        const int length = std::uniform_int_distribution<int>(0, 200)(random);
        const int maxDigits = std::uniform_int_distribution<int>(2, 7)(random);
        std::string body;
        for (int k = 0; k < length; ++k) {
            // Both bounds are inclusive: of the 23 bytes of the array the last is the terminating
            // NUL, so 21 is the last usable index.
            body += alphabet[std::uniform_int_distribution<int>(0, sizeof alphabet - 2)(random)];
        }
        const bool atEnd = (i & 1) != 0;
        ASSERT_EQ(check(body, maxDigits, atEnd), plainByDefinition(body, maxDigits))
            << "body '" << body << "' maxDigits " << maxDigits << " at end " << atEnd;
    }
}

}  // namespace
