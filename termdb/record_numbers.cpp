#include "record_numbers.h"

#include <bit>
#include <cstring>

namespace termdb {
namespace {

// Parses the number of at most 7 digits at p, which a blank ends, from the 8 bytes at p: the
// digits' count is the place of the first byte without bit 4 (digits 0x30 to 0x39 have it,
// the blank does not), and three multiplications combine the digits pairwise.
std::uint32_t parseShortNumber(const char* p, int& digits) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, p, sizeof chunk);
    digits = std::countr_zero(~chunk & 0x1010101010101010u) / 8;
    // The digits to the top bytes, zeros below them as leading zeros; what followed the
    // number is shifted out.
    std::uint64_t v = (chunk - 0x3030303030303030u) << (8 * (8 - digits));
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
        32;
    return static_cast<std::uint32_t>(v);
}

}  // namespace

// The parse dominates the load after the decode, so numbers of at most 7 digits are read 8
// bytes at a time where the text allows.
std::int32_t* parseRecordNumbers(const char* p, const char* dash, const char* end,
                                 bool shortNumbers, std::int32_t* out) {
    const char* q = p;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (shortNumbers) {
        for (; q < dash && end - q >= 8; ++q) {
            int digits = 0;
            *out++ = static_cast<std::int32_t>(parseShortNumber(q, digits));
            q += digits;
        }
    }
#endif
    for (; q < dash; ++q) {
        std::int32_t number = 0;
        for (; *q != ' '; ++q) {
            number = number * 10 + (*q - '0');
        }
        *out++ = number;
    }
    return out;
}

}  // namespace termdb
