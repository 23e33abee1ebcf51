// Parsing a checked record's numbers into the table of parsed numbers.
#pragma once

#include <cstdint>

namespace termdb {

// Stores the numbers of the checked record body [p, dash) (numbers of digits, each followed
// by one blank) at out and returns the end of what it stored. shortNumbers promises that no
// number has more than 7 digits; the parse then reads 8 bytes at a time, never at or past
// end, the end of the text.
std::int32_t* parseRecordNumbers(const char* p, const char* dash, const char* end,
                                 bool shortNumbers, std::int32_t* out);

}  // namespace termdb
