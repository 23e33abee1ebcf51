/*
 * Turns a thesaurus file name into a display name and a locale code. The file name is cut into
 * parts at '_' and '.', the leading parts are tested for the shape of a locale code, and the
 * resulting code is looked up in two constant tables, first by language and then by language and
 * country. An empty string means "not found" at each step, and the two functions that take a file
 * name differ in what they fall back to then. Nothing here opens a file or keeps state between
 * calls.
 */
#include "thesaurus_names.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace termdb {
namespace {

// The languages that LibreOffice ships thesauri for, and the countries that occur with
// them in its dictionaries, each named in the language itself.
struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// One row per pair, because a country's name depends on the language it is written in: CH is
// "Schweiz" under de, "Suisse" under fr and "Svizzera" under it.
struct CountryName {
    std::string_view language;
    std::string_view country;
    std::string_view name;
};

// The array's size is deduced, so a row can be added without changing a count. Lookup scans from
// the front, so order matters only if a code stood twice, when the first row would win.
constexpr std::array LANGUAGES{
    LanguageName{"ar", "العربية"},       LanguageName{"bg", "Български"},
    LanguageName{"ca", "Català"},        LanguageName{"cs", "Čeština"},
    LanguageName{"da", "Dansk"},         LanguageName{"de", "Deutsch"},
    LanguageName{"el", "Ελληνικά"},      LanguageName{"en", "English"},
    LanguageName{"es", "Español"},       LanguageName{"fr", "Français"},
    LanguageName{"gl", "Galego"},        LanguageName{"hu", "Magyar"},
    LanguageName{"is", "Íslenska"},      LanguageName{"it", "Italiano"},
    LanguageName{"lt", "Lietuvių"},      LanguageName{"lv", "Latviešu"},
    LanguageName{"mn", "Монгол"},        LanguageName{"nb", "Norsk bokmål"},
    LanguageName{"ne", "नेपाली"},         LanguageName{"nl", "Nederlands"},
    LanguageName{"nn", "Norsk nynorsk"}, LanguageName{"no", "Norsk"},
    LanguageName{"pl", "Polski"},        LanguageName{"pt", "Português"},
    LanguageName{"ro", "Română"},        LanguageName{"ru", "Русский"},
    LanguageName{"sk", "Slovenčina"},    LanguageName{"sl", "Slovenščina"},
    LanguageName{"sq", "Shqip"},         LanguageName{"sv", "Svenska"},
    LanguageName{"uk", "Українська"},
};

// A row here takes effect only if its language is in LANGUAGES too, since localeName gives up on
// an unknown language before it looks at countries.
constexpr std::array COUNTRIES{
    CountryName{"bg", "BG", "България"},       CountryName{"ca", "AD", "Andorra"},
    CountryName{"ca", "ES", "Espanya"},        CountryName{"ca", "FR", "França"},
    CountryName{"cs", "CZ", "Česko"},          CountryName{"da", "DK", "Danmark"},
    CountryName{"de", "AT", "Österreich"},     CountryName{"de", "BE", "Belgien"},
    CountryName{"de", "CH", "Schweiz"},        CountryName{"de", "DE", "Deutschland"},
    CountryName{"de", "LI", "Liechtenstein"},  CountryName{"de", "LU", "Luxemburg"},
    CountryName{"el", "CY", "Κύπρος"},         CountryName{"el", "GR", "Ελλάδα"},
    CountryName{"en", "AU", "Australia"},      CountryName{"en", "CA", "Canada"},
    CountryName{"en", "GB", "United Kingdom"}, CountryName{"en", "IE", "Ireland"},
    CountryName{"en", "IN", "India"},          CountryName{"en", "NZ", "New Zealand"},
    CountryName{"en", "US", "United States"},  CountryName{"en", "ZA", "South Africa"},
    CountryName{"es", "AR", "Argentina"},      CountryName{"es", "CL", "Chile"},
    CountryName{"es", "CO", "Colombia"},       CountryName{"es", "ES", "España"},
    CountryName{"es", "MX", "México"},         CountryName{"es", "PE", "Perú"},
    CountryName{"es", "US", "Estados Unidos"}, CountryName{"es", "VE", "Venezuela"},
    CountryName{"fr", "BE", "Belgique"},       CountryName{"fr", "CA", "Canada"},
    CountryName{"fr", "CH", "Suisse"},         CountryName{"fr", "FR", "France"},
    CountryName{"fr", "LU", "Luxembourg"},     CountryName{"fr", "MC", "Monaco"},
    CountryName{"gl", "ES", "España"},         CountryName{"hu", "HU", "Magyarország"},
    CountryName{"is", "IS", "Ísland"},         CountryName{"it", "CH", "Svizzera"},
    CountryName{"it", "IT", "Italia"},         CountryName{"lt", "LT", "Lietuva"},
    CountryName{"lv", "LV", "Latvija"},        CountryName{"mn", "MN", "Монгол Улс"},
    CountryName{"nb", "NO", "Norge"},          CountryName{"ne", "NP", "नेपाल"},
    CountryName{"nl", "BE", "België"},         CountryName{"nl", "NL", "Nederland"},
    CountryName{"nn", "NO", "Noreg"},          CountryName{"no", "NO", "Norge"},
    CountryName{"pl", "PL", "Polska"},         CountryName{"pt", "BR", "Brasil"},
    CountryName{"pt", "PT", "Portugal"},       CountryName{"ro", "MD", "Moldova"},
    CountryName{"ro", "RO", "România"},        CountryName{"ru", "RU", "Россия"},
    CountryName{"sk", "SK", "Slovensko"},      CountryName{"sl", "SI", "Slovenija"},
    CountryName{"sq", "AL", "Shqipëri"},       CountryName{"sv", "FI", "Finland"},
    CountryName{"sv", "SE", "Sverige"},        CountryName{"uk", "UA", "Україна"},
};

// True for an empty text, so callers check the length as well.
bool allIn(std::string_view text, char low, char high) {
    return std::all_of(text.begin(), text.end(), [=](char c) { return c >= low && c <= high; });
}

// The part of name up to the next '_' or '.', which rest is moved past.
std::string_view nextPart(std::string_view& rest) {
    // With no separator left, find_first_of gives npos, which min turns into the rest's length.
    const std::size_t end = std::min(rest.find_first_of("_."), rest.size());
    const std::string_view part = rest.substr(0, end);
    // A '_' is stepped over, but a '.' ends the code and drops all that follows: "de_DE_v2.dat"
    // leaves "DE_v2.dat", while "de.dat" leaves nothing. The size test comes first so that
    // rest[end] is not read past the end.
    rest.remove_prefix(end == rest.size() || rest[end] == '.' ? rest.size() : end + 1);
    return part;
}

std::string withoutExtension(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    // A name whose only dot is its first character is kept whole, so the result is not empty;
    // without a dot, npos takes the whole name too.
    return std::string(fileName.substr(0, dot == 0 ? fileName.size() : dot));
}

std::string_view languageName(std::string_view language) {
    for (const LanguageName& entry : LANGUAGES) {
        if (entry.code == language) {
            return entry.name;
        }
    }
    return {};
}

}  // namespace

std::string localeCode(std::string_view fileName) {
    std::string_view rest = fileName;
    // Left in place, the prefix would itself pass as a language: "th_de_DE.dat" would give "th".
    if (rest.starts_with("th_")) {
        rest.remove_prefix(3);
    }
    const std::string_view language = nextPart(rest);
    if (language.size() < 2 || language.size() > 3 || !allIn(language, 'a', 'z')) {
        return {};
    }
    const std::string_view country = nextPart(rest);
    // A second part of another shape is no error, just no country: "de_v2.dat" gives "de".
    if (country.size() == 2 && allIn(country, 'A', 'Z')) {
        return std::string(language) + "_" + std::string(country);
    }
    return std::string(language);
}

std::string localeName(std::string_view code) {
    const std::size_t bar = code.find('_');
    const std::string_view language = code.substr(0, bar);
    // Without the npos test, bar + 1 would wrap to 0 and take the whole code as the country.
    const std::string_view country = bar == std::string_view::npos ? "" : code.substr(bar + 1);
    std::string name(languageName(language));
    // Also the way out for an empty code, which matches no row; termDataName relies on this.
    if (name.empty()) {
        return name;
    }
    for (const CountryName& entry : COUNTRIES) {
        if (entry.language == language && entry.country == country) {
            return name + " (" + std::string(entry.name) + ")";
        }
    }
    return name;
}

ThesaurusName mythesName(std::string_view fileName) {
    std::string code = localeCode(fileName);
    if (code.empty()) {
        return {withoutExtension(fileName), ""};
    }
    std::string name = localeName(code);
    // An unlisted language keeps its code, which serves as the name as well: "th_xx_YY.dat" gives
    // "xx_YY" for both.
    return {name.empty() ? code : name, code};
}

ThesaurusName termDataName(std::string_view fileName) {
    std::string code = localeCode(fileName);
    std::string name = localeName(code);
    // Stricter than mythesName, since a user's file may have any short name: "cat.lzma" has the
    // shape of a code, but "cat" is not in the table, so the name is "cat" and the code is
    // dropped.
    if (name.empty()) {
        return {withoutExtension(fileName), ""};
    }
    return {name, code};
}

ThesaurusName installedThesaurusName() {
    return {"Moby Thesaurus II (English)", "en"};
}

}  // namespace termdb
