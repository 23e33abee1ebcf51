// What a thesaurus is called in a list of them: its language and country in the language's
// own words, told from the locale code in its file name ("th_de_DE_v2.dat" is "Deutsch
// (Deutschland)", de_DE).
#pragma once

#include <string>
#include <string_view>

namespace termdb {

struct ThesaurusName {
    std::string name;  // UTF-8
    std::string code;  // the locale code, "de_DE" or "en"; empty when the file name has none
};

// The locale code at the start of a file name (without its folder): after an optional
// "th_", a language of 2 or 3 lower-case ASCII letters, then, when the next part is 2
// upper-case letters, its country; what follows ("_v2", ".dat") is passed over. Empty when
// the name begins with no such code.
std::string localeCode(std::string_view fileName);

// "Deutsch (Deutschland)" for "de_DE", "Deutsch" for "de" or for a country not in the
// table; empty for a language not in the table.
std::string localeName(std::string_view code);

// The name of a MyThes thesaurus file: its locale's name; for a language not in the table
// the code itself; for a name with no code, the file name without its extension.
ThesaurusName mythesName(std::string_view fileName);

// The name of a user's term data (.lzma) file: its locale's name when the file name begins
// with the code of a language in the table, else the file name without its extension (and
// no code).
ThesaurusName termDataName(std::string_view fileName);

// The thesaurus that comes with the program, in the installed data folder.
ThesaurusName installedThesaurusName();

}  // namespace termdb
