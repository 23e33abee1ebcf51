// The boundary between the program's 8-bit Windows-1252 text and Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// Every byte value has a character, so this never fails.
QString toQString(std::string_view cp1252);
QString toQString(const char* cp1252);

// A character that Windows-1252 cannot hold has no byte; such characters are left out
// (never replaced by '?', which would be a wildcard). The word field refuses them at
// input, so the program's own texts never lose one.
std::string toCp1252(const QString& text);

// Whether Windows-1252 holds the UTF-16 unit (surrogates never).
bool fitsCp1252(QChar c);
