// Reading a record's number list straight from the text: the decimal term numbers before
// the record's closing "-1", root first.
#pragma once

#include <cstdint>

namespace termdb {

// Calls visit(n) for each number of the record that starts at `record`, in order, until
// visit returns false or the record's '-' is reached. A blank completes a number. Loading
// has checked that every record holds only digits and blanks before its "-1" and that
// every number names a term, so for a loaded text the reading stays inside the record and
// every number is visited. Whatever the bytes, a number that is no term index (at or above
// termCount) is skipped, so a text from a damaged cache can name no term outside the tables;
// the cache puts a '-' after its text, so the reading never leaves it either.
template <typename Visit>
void readNumberList(const char* record, std::int32_t termCount, Visit visit) {
    // Digits are the only bytes at or above '0' in a loaded record; the blank and the dash
    // lie below it, so one comparison finds the end of each number. Unsigned arithmetic
    // keeps an overlong run of digits defined.
    const auto limit = static_cast<std::uint32_t>(termCount);
    const char* p = record;
    while (true) {
        std::uint32_t number = 0;
        for (; *p >= '0'; ++p) {
            number = number * 10 + static_cast<std::uint32_t>(*p - '0');
        }
        if (*p == '-') {
            return;
        }
        if (number < limit && !visit(static_cast<std::int32_t>(number))) {
            return;
        }
        ++p;  // the blank after the number
    }
}

}  // namespace termdb
