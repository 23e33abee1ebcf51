// thesauri: the thesauri on this machine, one a line.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli_commands.h"
#include "cli_support.h"
#include "console.h"
#include "cp1252.h"
#include "thesaurus_search.h"

namespace quillarbor_cli {
namespace {

// Combining marks, which a terminal puts on the character before them: the diacritics and
// the Devanagari vowel signs and virama of the names in the table.
bool combines(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0900 && c <= 0x0902) || c == 0x093A ||
           c == 0x093C || (c >= 0x0941 && c <= 0x0948) || c == 0x094D ||
           (c >= 0x0951 && c <= 0x0957) || c == 0x0962 || c == 0x0963;
}

// The field as printed. A tab, CR or LF would break the line into other fields or lines, so
// each is written as \xHH; on a terminal also every other control character and every byte
// that is no UTF-8 (a file name may hold any), which could move the cursor or recolour the
// screen. A file or a pipe gets everything else as it is.
std::string shownField(std::string_view text, bool terminal) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        std::size_t length = cp1252::decodeUtf8(text.substr(at), &c);
        const bool valid = length != 0;
        length = valid ? length : 1;
        const bool breaksLine = c == '\t' || c == '\n' || c == '\r';
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (breaksLine || (terminal && (!valid || control))) {
            for (std::size_t i = at; i < at + length; ++i) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x",
                              static_cast<unsigned>(static_cast<unsigned char>(text[i])));
                out += escaped;
            }
        } else {
            out += text.substr(at, length);
        }
        at += length;
    }
    return out;
}

// The columns that UTF-8 text takes on a terminal: one a character, none a combining mark.
std::size_t columns(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = cp1252::decodeUtf8(text.substr(at), &c);
        count += length == 0 || !combines(c) ? 1 : 0;
        at += length == 0 ? 1 : length;
    }
    return count;
}

}  // namespace

int thesauriCommand() {
    const std::vector<termdb::Thesaurus> found = termdb::findThesauri(termdb::thesaurusPlaces());
    const bool terminal = stdoutIsTerminal();
    std::vector<std::vector<std::string>> rows;
    std::size_t widths[2] = {0, 0};
    for (const termdb::Thesaurus& thesaurus : found) {
        rows.push_back({shownField(thesaurus.name, terminal), thesaurus.code,
                        shownField(thesaurus.path, terminal)});
        for (std::size_t column = 0; column < 2; ++column) {
            widths[column] = std::max(widths[column], columns(rows.back()[column]));
        }
    }
    // A terminal gets the columns aligned, two blanks apart; a file or a pipe one tab
    // between the fields, for a script to split.
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t column = 0; column < 2; ++column) {
            text += row[column];
            text += terminal ? std::string(widths[column] - columns(row[column]) + 2, ' ') : "\t";
        }
        text += row[2];
        text += '\n';
    }
    writeOut(text);
    return found.empty() ? EXIT_NOTHING : EXIT_FOUND;
}

}  // namespace quillarbor_cli
