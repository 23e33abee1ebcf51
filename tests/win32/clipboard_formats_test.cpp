// The clipboard's formats: the copied text as CF_TEXT in Windows-1252 and as CF_UNICODETEXT
// converted by us, read back through Windows' own clipboard functions.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "clipboard.h"
#include "platform.h"

namespace {

// The clipboard must be open when this is called. The handle stays the clipboard's property, so
// the text is copied out under the lock and the handle is never freed. A format that is not there
// gives an empty string.
std::string textFormat() {
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    return text;
}

std::wstring unicodeFormat() {
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    return text;
}

struct Row {
    const char* name;
    const char* cp1252;
    const wchar_t* wide;
};

// The last row uses bytes from 0x80 to 0x9F, where Windows-1252 and Latin-1 differ: widening 0x80
// unchanged would give U+0080 and not the euro sign U+20AC.
const Row ROWS[] = {
    {"Ascii", "big", L"big"},
    {"Latin1", "na\xEFve r\xE9sum\xE9", L"na\u00EFve r\u00E9sum\u00E9"},
    {"EuroAndQuotes", "\x80 \x93yes\x94", L"\u20AC \u201Cyes\u201D"},
};

// GoogleTest finds this by its name and parameter type, and prints the row's name in place of the
// raw bytes of its pointers.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class ClipboardFormats : public testing::TestWithParam<Row> {};

TEST_P(ClipboardFormats, BothFormatsHoldTheText) {
    auto block = CClipboardBlock::Allocate(200);
    ASSERT_NE(block, nullptr);
    std::strcpy(block->Data(), GetParam().cp1252);
    ASSERT_TRUE(CClipboard::Open(nullptr));
    ASSERT_TRUE(CClipboard::Empty());
    // The block is moved in, so it must be filled before this call and not touched after it.
    ASSERT_TRUE(CClipboard::SetText(std::move(block)));
    ASSERT_TRUE(CClipboard::Close());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(textFormat(), GetParam().cp1252);
    EXPECT_EQ(unicodeFormat(), GetParam().wide);
    CloseClipboard();

    std::string back;
    ASSERT_TRUE(CClipboard::Open(nullptr));
    EXPECT_TRUE(CClipboard::GetText(back));
    CClipboard::Close();
    EXPECT_EQ(back, GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Rows, ClipboardFormats, testing::ValuesIn(ROWS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Clipboard, OpenTwiceFails) {
    ASSERT_TRUE(CClipboard::Open(nullptr));
    // The refused second Open leaves the first in force, so the next Close succeeds and only the
    // one after it has nothing to close.
    EXPECT_FALSE(CClipboard::Open(nullptr));
    EXPECT_TRUE(CClipboard::Close());
    EXPECT_FALSE(CClipboard::Close());
}

}  // namespace
