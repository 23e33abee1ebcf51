#include "record_numbers.h"

#include <bit>
#include <cstring>

namespace termdb {
namespace {

// The count of the digits that begin chunk (8 text bytes, the first in the low byte): the
// place of the first byte without bit 4 (digits 0x30 to 0x39 have it, the blank does not).
int leadingDigits(std::uint64_t chunk) {
    return std::countr_zero(~chunk & 0x1010101010101010u) / 8;
}

// The value of the number of 1 to 7 digits that begins chunk: the digits go to the top bytes,
// zeros below them as leading zeros, what followed the number is shifted out, and three
// multiplications combine the digits pairwise.
std::uint32_t valueOf(std::uint64_t chunk, int digits) {
    std::uint64_t v = (chunk - 0x3030303030303030u) << (8 * (8 - digits));
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
        32;
    return static_cast<std::uint32_t>(v);
}

}  // namespace

// The parse dominates the load after the decode, so numbers of at most 7 digits are read 8
// bytes at a time where the text allows, two numbers from each 16 bytes: where the next
// number begins depends on the digits of this one, and one load for both halves that chain.
std::int32_t* parseRecordNumbers(const char* p, const char* dash, const char* end,
                                 bool shortNumbers, std::int32_t* out) {
    const char* q = p;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (shortNumbers) {
        while (q < dash && end - q >= 16) {
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            std::memcpy(&low, q, sizeof low);
            std::memcpy(&high, q + 8, sizeof high);
            const int digits = leadingDigits(low);
            *out++ = static_cast<std::int32_t>(valueOf(low, digits));
            q += digits + 1;  // the number and its blank, at most 8 bytes
            if (q >= dash) {
                break;
            }
            const int skip = 8 * (digits + 1);
            const std::uint64_t next = skip == 64 ? high : (low >> skip) | (high << (64 - skip));
            const int nextDigits = leadingDigits(next);
            *out++ = static_cast<std::int32_t>(valueOf(next, nextDigits));
            q += nextDigits + 1;
        }
        for (; q < dash && end - q >= 8; ++q) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, q, sizeof chunk);
            const int digits = leadingDigits(chunk);
            *out++ = static_cast<std::int32_t>(valueOf(chunk, digits));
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
