// Conversion between the term data's 8-bit text (Windows-1252) and UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp1252 {

// Converts Windows-1252 bytes to UTF-8. Every one of the 256 byte values has a meaning: the
// five bytes that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the
// C1 control characters of the same number, as Windows itself converts them.
std::string cp1252ToUtf8(std::string_view text);

// The same conversion, appended to out (which keeps its capacity, so a caller converting many
// texts into one buffer allocates only while it grows).
void appendCp1252AsUtf8(std::string& out, std::string_view text);

// Converts UTF-8 to Windows-1252. Returns false, with the byte offset of the offending
// character in *badOffset (when given), for invalid UTF-8 or a character that Windows-1252
// cannot hold; nothing is ever replaced by '?'.
bool utf8ToCp1252(std::string_view text, std::string& out, std::size_t* badOffset = nullptr);

// Converts UTF-8 to Windows-1252 for showing only: each character that Windows-1252 cannot
// hold, and each byte that is no valid UTF-8, becomes one '?'.
std::string utf8ToCp1252ForDisplay(std::string_view text);

// Converts UTF-8 to Windows-1252 as a text field takes it: each character that Windows-1252
// cannot hold, and each byte that is no valid UTF-8, is left out.
std::string utf8ToCp1252LeavingOut(std::string_view text);

// The Windows-1252 byte for a Unicode code point, or -1 when it has none.
int cp1252FromCodePoint(char32_t codePoint);

// The Unicode code point of a Windows-1252 byte.
char32_t cp1252ToCodePoint(unsigned char byte);

// Decodes the UTF-8 character at the start of text into *codePoint. Returns its length in
// bytes (1 to 4), or 0 when text does not start with a valid one: an empty text, a stray
// continuation byte, a truncated sequence, an overlong form, a surrogate or a value above
// U+10FFFF.
std::size_t decodeUtf8(std::string_view text, char32_t* codePoint);

}  // namespace cp1252
