/*
 * Converts text one character at a time through the cp1252 table, in both directions.
 */
#include "wide_text.h"

#include "cp1252.h"

std::wstring toWide(std::string_view cp1252) {
    std::wstring out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        // Every Windows-1252 character lies in the Basic Multilingual Plane: one unit.
        out += static_cast<wchar_t>(cp1252::cp1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

std::wstring toWide(const char* cp1252) {
    return cp1252 == nullptr ? std::wstring() : toWide(std::string_view(cp1252));
}

std::string toCp1252(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (const wchar_t unit : wide) {
        const int byte = cp1252::cp1252FromCodePoint(static_cast<char32_t>(unit));
        // Each half of a surrogate pair is tested by itself, so a character beyond the Basic
        // Multilingual Plane disappears whole.
        if (byte >= 0 && (unit < 0xD800 || unit > 0xDFFF)) {
            out += static_cast<char>(byte);
        }
    }
    return out;
}
