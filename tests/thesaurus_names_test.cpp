// The names that thesauri are listed by, told from their file names.
#include "thesaurus_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Kind picks the function under test: mythesName for Mythes rows, termDataName for TermData rows.
// The two treat an unknown language differently: th_xx_YY_v2.dat gives the code xx_YY, while
// xx_YY.lzma gives no code.
enum class Kind { Mythes, TermData };

// An empty wantCode means that no locale is told from the file name. wantName is then the file
// name without its last extension, as moby for several dots shows: moby.old.lzma gives moby.old.
// The name field becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct NameCase {
    const char* name;
    Kind kind;
    const char* fileName;
    const char* wantName;
    const char* wantCode;
};

class ThesaurusNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ThesaurusNameTest, NamesTheLocaleInItsOwnLanguage) {
    const NameCase& c = GetParam();
    const termdb::ThesaurusName got =
        c.kind == Kind::Mythes ? termdb::mythesName(c.fileName) : termdb::termDataName(c.fileName);
    EXPECT_EQ(got.name, c.wantName) << c.fileName;
    EXPECT_EQ(got.code, c.wantCode) << c.fileName;
}

// A country that does not go with the language is left out of the name but stays in the code:
// th_fr_JP_v2.dat gives "Français" with fr_JP. A file called just .lzma keeps its whole name, so
// the listed name is not empty.
INSTANTIATE_TEST_SUITE_P(
    FileNames, ThesaurusNameTest,
    testing::Values(
        NameCase{"German", Kind::Mythes, "th_de_DE_v2.dat", "Deutsch (Deutschland)", "de_DE"},
        NameCase{"SwissGerman", Kind::Mythes, "th_de_CH_v2.dat", "Deutsch (Schweiz)", "de_CH"},
        NameCase{"French", Kind::Mythes, "th_fr_FR_v2.dat", "Français (France)", "fr_FR"},
        NameCase{"AmericanEnglish", Kind::Mythes, "th_en_US_v2.dat", "English (United States)",
                 "en_US"},
        NameCase{"Russian", Kind::Mythes, "th_ru_RU_M_aot_and_v2.dat", "Русский (Россия)", "ru_RU"},
        NameCase{"Nepali", Kind::Mythes, "th_ne_NP_v2.dat", "नेपाली (नेपाल)", "ne_NP"},
        NameCase{"WithoutVersion", Kind::Mythes, "th_pt_BR.dat", "Português (Brasil)", "pt_BR"},
        NameCase{"LanguageAlone", Kind::Mythes, "th_it.dat", "Italiano", "it"},
        NameCase{"CountryNotInTheTable", Kind::Mythes, "th_fr_JP_v2.dat", "Français", "fr_JP"},
        NameCase{"CountryOfAnotherLanguage", Kind::Mythes, "th_en_AT.dat", "English", "en_AT"},
        NameCase{"UnknownLanguageIsTheCode", Kind::Mythes, "th_xx.dat", "xx", "xx"},
        NameCase{"UnknownLanguageWithCountry", Kind::Mythes, "th_xx_YY_v2.dat", "xx_YY", "xx_YY"},
        NameCase{"WithoutThPrefix", Kind::Mythes, "sv_SE.dat", "Svenska (Sverige)", "sv_SE"},
        NameCase{"NoCodeAtAll", Kind::Mythes, "thesaurus.dat", "thesaurus", ""},
        NameCase{"UpperCaseLanguageIsNoCode", Kind::Mythes, "DE_de.dat", "DE_de", ""},
        NameCase{"UsersFileWithACode", Kind::TermData, "fr_FR.lzma", "Français (France)", "fr_FR"},
        NameCase{"UsersFileInMythesStyle", Kind::TermData, "th_de_DE_v2.lzma",
                 "Deutsch (Deutschland)", "de_DE"},
        NameCase{"UsersFileWithoutACode", Kind::TermData, "german.lzma", "german", ""},
        NameCase{"UsersFileWithAWordThatLooksLikeACode", Kind::TermData, "my_words.lzma",
                 "my_words", ""},
        NameCase{"UsersFileWithAnUnknownLanguage", Kind::TermData, "xx_YY.lzma", "xx_YY", ""},
        NameCase{"UsersFileOfSeveralDots", Kind::TermData, "moby.old.lzma", "moby.old", ""},
        NameCase{"UsersFileThatIsAllExtension", Kind::TermData, ".lzma", ".lzma", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThesaurusNames, EveryLanguageOfLibreOfficesThesauriHasANameOfItsOwn) {
    for (const char* code :
         {"bg", "ca", "cs", "da", "de", "el", "en", "es", "fr", "gl", "hu", "is", "it", "lt", "lv",
          "ne", "nl", "no", "nb", "nn", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sv", "uk"}) {
        const std::string name = termdb::localeName(code);
        EXPECT_FALSE(name.empty()) << code;
        // An unknown language is named by its bare code, as in the th_xx.dat row above, so a name
        // equal to the code would mean that the language has none of its own.
        EXPECT_NE(name, code) << code;
    }
}

}  // namespace
