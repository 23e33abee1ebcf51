/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, and the strict decoder
 * for a single UTF-8 character. All 256 bytes go through a round trip, and the assigned ones are
 * also compared with the operating system's converter, so that an error made the same way in both
 * directions still shows. Tables of rows then cover the special bytes, the refused input with the
 * offset reported for it, and the borders of valid UTF-8. Byte strings are compared as hex text,
 * which keeps failure messages readable when the bytes are not printable.
 */
#include "cp1252.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using cp1252::cp1252ToUtf8;
using cp1252::decodeUtf8;
using cp1252::utf8ToCp1252;

// Writes each byte as two digits and a space, so E2 82 becomes "E2 82 ". An empty input gives
// "(empty)", which stands out in a failure message where a blank would not.
std::string hex(std::string_view bytes) {
    std::string out;
    // Room for two digits, the space and the terminating NUL.
    char buffer[4];
    for (const char c : bytes) {
        // Without the cast a negative char would be widened with its sign, and E9 would print as
        // FFFFFFE9 and be cut off by the buffer.
        std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(c));
        out += buffer;
    }
    return out.empty() ? "(empty)" : out;
}

// The five bytes to which Windows-1252 assigns no character. They are left out of the comparison
// with the system, since converters differ on them.
bool isUnassigned(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The system's own converter as an independent reference for the 251 bytes it accepts:
// Windows' code page 1252 there, glibc's iconv elsewhere.
#ifdef _WIN32
std::string systemToUtf8(unsigned char byte) {
    // A single byte without a NUL after it, so the call below has to be given the length 1.
    const char in[1] = {static_cast<char>(byte)};
    wchar_t wide[4];
    // The flag makes an invalid byte fail with 0 instead of being replaced by a default character,
    // which would hide the refusal.
    const int wideLength = MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, in, 1, wide, 4);
    char out[8];
    // The second step, from UTF-16 to UTF-8, runs only if the first gave something. A length of 0
    // from either step ends as "(refused)".
    const int length = wideLength > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, out,
                                                            sizeof out, nullptr, nullptr)
                                      : 0;
    return length > 0 ? std::string(out, static_cast<std::size_t>(length)) : "(refused)";
}
#else
std::string systemToUtf8(unsigned char byte) {
    // The target encoding comes first and the source second.
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    // iconv_open signals failure with this value and not with null. The text returned here equals
    // no converted byte, so a missing converter makes the comparison fail visibly.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return "(no iconv)";
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    // iconv moves the pointers it is given, so it gets copies and the arrays keep their start.
    // Afterwards outPtr marks the end of the result: for byte 0x80 it stands three bytes after
    // out.
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is looked at, so that both outcomes release the converter.
    iconv_close(cd);
    return done == static_cast<std::size_t>(-1) ? "(refused)" : std::string(out, outPtr);
}
#endif

// Converts a string of all 256 byte values, NUL and the unassigned bytes included, to UTF-8 and
// back. A byte that was lost, replaced or mapped to the same character as another would make the
// result differ.
TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::string utf8 = cp1252ToUtf8(all);
    std::string back;
    // A start value larger than any offset in this text, so a refusal that did not set the offset
    // can be recognized in the message.
    std::size_t bad = 12345;
    ASSERT_TRUE(utf8ToCp1252(utf8, back, &bad)) << "refused at offset " << bad;
    EXPECT_EQ(hex(back), hex(all));
}

TEST(Cp1252, AssignedBytesAgreeWithTheSystemConverter) {
    for (int b = 0; b < 256; ++b) {
        if (isUnassigned(b)) {
            continue;
        }
        // A count and a character, not a C string, so that byte 0 also gives a string of length
        // one.
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(hex(cp1252ToUtf8(one)), hex(systemToUtf8(static_cast<unsigned char>(b))))
            << "byte " << hex(one);
    }
}

// The second call starts where the first one ended, and the first must keep the arrow already in
// the buffer.
TEST(Cp1252, AppendingKeepsWhatTheBufferHeld) {
    std::string out = "-> ";
    cp1252::appendCp1252AsUtf8(out, "caf\xE9");
    cp1252::appendCp1252AsUtf8(out, " noir");
    EXPECT_EQ(hex(out), hex("-> caf\xC3\xA9 noir"));
}

struct ToUtf8Row {
    const char* name;
    // A view carries its length, which lets the first row hold a NUL; a plain literal would end
    // there and be empty.
    std::string_view cp1252;
    std::string_view utf8;
};

TEST(Cp1252, ConvertsSpecialBytesToUtf8) {
    // The rows cover one, two and three bytes of output: A0 becomes C2 A0, while 80 is the euro
    // sign U+20AC and becomes E2 82 AC. Where a letter such as b follows a hex escape the literal
    // is split, since the compiler would otherwise read it as another hex digit.
    const ToUtf8Row rows[] = {
        {"nul stays a nul", {"\0", 1}, {"\0", 1}},
        {"ascii unchanged", "big, large", "big, large"},
        {"euro sign at 0x80", "\x80", "\xE2\x82\xAC"},
        {"unassigned 0x81 is the C1 control", "\x81", "\xC2\x81"},
        {"unassigned 0x8D is the C1 control", "\x8D", "\xC2\x8D"},
        {"unassigned 0x8F is the C1 control", "\x8F", "\xC2\x8F"},
        {"unassigned 0x90 is the C1 control", "\x90", "\xC2\x90"},
        {"unassigned 0x9D is the C1 control", "\x9D", "\xC2\x9D"},
        {"y diaeresis at 0x9F", "\x9F", "\xC5\xB8"},
        {"no-break space at 0xA0", "\xA0", "\xC2\xA0"},
        {"e acute in a word", "caf\xE9", "caf\xC3\xA9"},
        {"high bytes between ascii runs", "a\x80\xE9" "b c", "a\xE2\x82\xAC\xC3\xA9" "b c"},
        {"y diaeresis at 0xFF", "\xFF", "\xC3\xBF"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(hex(cp1252ToUtf8(row.cp1252)), hex(row.utf8))
            << row.name << ": input " << hex(row.cp1252);
    }
}

struct FromUtf8Row {
    const char* name;
    std::string_view utf8;
    bool ok;
    std::string_view cp1252;  // when ok
    // Counted in bytes of the UTF-8 input, and it points at the start of the offending character,
    // not at the byte where decoding broke off.
    std::size_t badOffset;    // when not ok
};

TEST(Cp1252, ConvertsUtf8OrReportsTheOffendingOffset) {
    // A refusal has two causes: a valid character without a Windows-1252 byte, or malformed UTF-8.
    // U+009D maps to byte 9D, but U+0080 has none because byte 80 is the euro sign. For "ab"
    // followed by the cut-off E2 82 the offset is 2, where the character begins.
    const FromUtf8Row rows[] = {
        {"empty", "", true, "", 0},
        {"ascii unchanged", "a ? b", true, "a ? b", 0},
        {"embedded nul", {"a\0b", 3}, true, {"a\0b", 3}, 0},
        {"euro sign", "\xE2\x82\xAC", true, "\x80", 0},
        {"C1 control U+009D is byte 0x9D", "\xC2\x9D", true, "\x9D", 0},
        {"latin-1 letters", "na\xC3\xAFve", true, "na\xEFve", 0},
        {"curly quotes", "\xE2\x80\x9Cx\xE2\x80\x9D", true, "\x93x\x94", 0},
        {"C1 control U+0080 has no byte", "ab\xC2\x80", false, "", 2},
        {"cjk character has no byte", "abc\xE4\xB8\x80z", false, "", 3},
        {"emoji has no byte", "x\xF0\x9F\x98\x80", false, "", 1},
        {"overlong slash", "a\xC0\xAF", false, "", 1},
        {"overlong three-byte", "\xE0\x80\xAF", false, "", 0},
        {"surrogate", "ok\xED\xA0\x80", false, "", 2},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, "", 0},
        {"truncated at the end", "ab\xE2\x82", false, "", 2},
        {"truncated before ascii",
         "\xE2\x82"
         "A",
         false, "", 0},
        {"stray continuation byte", "a\x80", false, "", 1},
    };
    for (const auto& row : rows) {
        std::string got = "unchanged";
        // No row expects 999, so an offset that was not set fails the comparison.
        std::size_t bad = 999;
        const bool ok = utf8ToCp1252(row.utf8, got, &bad);
        EXPECT_EQ(ok, row.ok) << row.name << ": input " << hex(row.utf8) << " got " << hex(got);
        // The details are compared only when the outcome is the expected one. A wrong outcome has
        // already been reported above, and its text or offset would add a misleading second
        // failure.
        if (ok && row.ok) {
            EXPECT_EQ(hex(got), hex(row.cp1252)) << row.name << ": input " << hex(row.utf8);
        } else if (!ok && !row.ok) {
            EXPECT_EQ(bad, row.badOffset) << row.name << ": input " << hex(row.utf8);
            // None of the refused inputs contains a question mark, so one in the result would mean
            // that a character had been replaced instead of refused.
            EXPECT_EQ(got.find('?'), std::string::npos) << row.name << ": got " << hex(got);
        }
    }
}

struct DecodeRow {
    const char* name;
    std::string_view utf8;
    std::size_t length;  // 0: invalid
    char32_t codePoint;
};

TEST(Cp1252, DecodesOneUtf8CharacterStrictly) {
    // The rows stand on both sides of each border. E0 A0 80 is U+0800, the first code point that
    // needs three bytes, while E0 9F BF would spell U+07FF in three and is refused as overlong. F4
    // 8F BF BF is the last code point, and F4 90 80 80 would be 0x110000. ED A0 80 and ED BF BF
    // enclose the surrogates, which UTF-8 does not allow.
    const DecodeRow rows[] = {
        {"empty", "", 0, 0},
        {"ascii", "A", 1, U'A'},
        {"last two-byte", "\xDF\xBF", 2, 0x7FF},
        {"first three-byte", "\xE0\xA0\x80", 3, 0x800},
        {"last before surrogates", "\xED\x9F\xBF", 3, 0xD7FF},
        {"first after surrogates", "\xEE\x80\x80", 3, 0xE000},
        {"first four-byte", "\xF0\x90\x80\x80", 4, 0x10000},
        {"last code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"only the first character is read", "\xC3\xA9z", 2, 0xE9},
        {"overlong nul", "\xC0\x80", 0, 0},
        {"overlong two-byte lead C1", "\xC1\xBF", 0, 0},
        {"overlong three-byte", "\xE0\x9F\xBF", 0, 0},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", 0, 0},
        {"first surrogate", "\xED\xA0\x80", 0, 0},
        {"last surrogate", "\xED\xBF\xBF", 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"lead F5", "\xF5\x80\x80\x80", 0, 0},
        {"lead FF", "\xFF", 0, 0},
        {"continuation alone", "\xBF", 0, 0},
        {"two-byte truncated", "\xC3", 0, 0},
        {"four-byte truncated", "\xF0\x9F\x98", 0, 0},
        {"bad continuation", "\xE2\x28\xA1", 0, 0},
    };
    for (const auto& row : rows) {
        // Larger than any code point, so a decoder that returned a length without storing the
        // character is caught.
        char32_t got = 0xFFFFFFFF;
        const std::size_t length = decodeUtf8(row.utf8, &got);
        EXPECT_EQ(length, row.length) << row.name << ": input " << hex(row.utf8);
        // For invalid input only the length of 0 is fixed; what the decoder leaves in got is not
        // checked.
        if (length != 0 && length == row.length) {
            EXPECT_EQ(static_cast<std::uint32_t>(got), static_cast<std::uint32_t>(row.codePoint))
                << row.name << ": input " << hex(row.utf8);
        }
    }
}

}  // namespace
