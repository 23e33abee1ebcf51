// Reading a record's number list straight from the text: the decimal term numbers before
// the record's closing "-1", root first.
#pragma once

#include <cstdint>

namespace termdb {

// Calls visit(n) for each number of the record that starts at `record`, in order, until
// visit returns false or the record's '-' is reached. A blank completes a number. Loading
// has checked that every record holds only digits and blanks before its "-1" and that
// every number names a term, so the reading stays inside the text and every n is a valid
// term index.
template <typename Visit>
void readNumberList(const char* record, Visit visit) {
    // Digits are the only bytes at or above '0' in a loaded record; the blank and the dash
    // lie below it, so one comparison finds the end of each number.
    const char* p = record;
    while (true) {
        std::int32_t number = 0;
        for (; *p >= '0'; ++p) {
            number = number * 10 + (*p - '0');
        }
        if (*p == '-' || !visit(number)) {
            return;
        }
        ++p;  // the blank after the number
    }
}

}  // namespace termdb
