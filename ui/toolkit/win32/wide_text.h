// The boundary between the program's 8-bit text (Windows-1252, always) and the wide
// (UTF-16) Windows API. The conversion is the project's own cp1252 table, never the
// process's ANSI code page, so the program reads the same on a system set to any code page.
#pragma once

#include <string>
#include <string_view>

// Every byte has a character; the result has one UTF-16 unit per byte.
std::wstring toWide(std::string_view cp1252);
std::wstring toWide(const char* cp1252);  // nullptr: empty

// Characters that Windows-1252 cannot hold, and lone surrogates, are left out.
std::string toCp1252(std::wstring_view wide);
