// The code-page boundary: Windows-1252 to UTF-16 and back by our own table, whatever code
// page the system runs in, and what a real window makes of it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform.h"
#include "wide_text.h"

namespace {

struct Row {
    const char* name;
    std::string cp1252;
    std::wstring wide;
};

const Row ROWS[] = {
    {"Ascii", "word", L"word"},
    {"EuroSignAt0x80", "\x80", L"\u20AC"},
    {"CurlyQuotesAndDash", "\x93x\x94\x96", L"\u201Cx\u201D\u2013"},
    {"Latin1Letters", "na\xEFve caf\xE9", L"na\u00EFve caf\u00E9"},
    {"UnassignedByteIsItsC1Control", "\x81\x9D", L"\u0081\u009D"},
    {"Empty", "", L""},
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class WideText : public testing::TestWithParam<Row> {};

TEST_P(WideText, ConvertsBothWays) {
    EXPECT_EQ(toWide(GetParam().cp1252), GetParam().wide);
    EXPECT_EQ(toCp1252(GetParam().wide), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Rows, WideText, testing::ValuesIn(ROWS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WideText, EveryByteComesBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::wstring wide = toWide(all);
    EXPECT_EQ(wide.size(), all.size());
    EXPECT_EQ(toCp1252(wide), all);
}

TEST(WideText, CharactersOutsideWindows1252AreLeftOut) {
    EXPECT_EQ(toCp1252(L"a\u4E2Db\xD83D"), "ab");
}

TEST(WideText, NullIsEmpty) {
    EXPECT_EQ(toWide(static_cast<const char*>(nullptr)), L"");
}

// A real edit control holds what we handed it, in UTF-16, the same on any ANSI code page.
TEST(WideText, AWindowShowsTheCharacters) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, toWide("\x80 caf\xE9").c_str());
    wchar_t text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(std::wstring(text), L"\u20AC caf\u00E9");
    DestroyWindow(edit);
}

}  // namespace
