// How a MyThes thesaurus (the .dat files of LibreOffice's thesauri and Debian's mythes-*
// packages) begins: a line that names its encoding ("UTF-8", "ISO8859-1"), then its entries,
// each a line "word|count" followed by count meaning lines.
#pragma once

#include <string_view>

namespace termdb {

// Whether name (a first line without its end and the blanks around it) can be the name of
// an encoding: 1 to 40 ASCII letters, digits, blanks and the marks - _ . :
bool namesEncoding(std::string_view name);

// Whether start, the first bytes of a file, begins as a MyThes thesaurus does: after an
// optional UTF-8 byte order mark, a first line that names an encoding and then, past empty
// lines, an entry line "word|count" (the word may be empty) that ends within start.
bool beginsLikeMythes(std::string_view start);

}  // namespace termdb
