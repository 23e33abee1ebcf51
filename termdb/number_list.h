// Reading a record's number list straight from the text: the decimal term numbers before
// the record's closing "-1", root first.
#pragma once

#include <cstdint>

namespace termdb {

// Calls visit(n) for each number of the record that starts at `record`, in order, until
// visit returns false or the record's '-' is reached. A blank completes a number; every
// other byte is taken as a digit. Loading has checked that every record holds only digits
// and blanks before its "-1" and that every number names a term, so the reading stays
// inside the text and every n is a valid term index.
template <typename Visit>
void readNumberList(const char* record, Visit visit) {
    std::int32_t number = 0;
    for (const char* p = record; *p != '-'; ++p) {
        if (*p == ' ') {
            if (!visit(number)) {
                return;
            }
            number = 0;
        } else {
            number = number * 10 + (*p - '0');
        }
    }
}

}  // namespace termdb
