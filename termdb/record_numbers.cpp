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

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool LITTLE_ENDIAN_TEXT = true;
#else
constexpr bool LITTLE_ENDIAN_TEXT = false;
#endif

// Up to two numbers from the 16 bytes at q, which must be readable (q < limit): where the
// next number begins depends on the digits of this one, and one load serves both. Moves q
// past them.
inline void twoNumbers(const char*& q, const char* limit, std::int32_t*& out) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, q, sizeof low);
    std::memcpy(&high, q + 8, sizeof high);
    const int digits = leadingDigits(low);
    *out++ = static_cast<std::int32_t>(valueOf(low, digits));
    q += digits + 1;  // the number and its blank, at most 8 bytes
    if (q >= limit) {
        return;
    }
    const int skip = 8 * (digits + 1);
    const std::uint64_t next = skip == 64 ? high : (low >> skip) | (high << (64 - skip));
    const int nextDigits = leadingDigits(next);
    *out++ = static_cast<std::int32_t>(valueOf(next, nextDigits));
    q += nextDigits + 1;
}

// The numbers of [q, limit) in one run: 16 bytes a step, then 8, then a byte at a time.
std::int32_t* parseRun(const char* q, const char* limit, const char* end, bool shortNumbers,
                       std::int32_t* out) {
    if (LITTLE_ENDIAN_TEXT && shortNumbers) {
        while (q < limit && end - q >= 16) {
            twoNumbers(q, limit, out);
        }
        for (; q < limit && end - q >= 8; ++q) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, q, sizeof chunk);
            const int digits = leadingDigits(chunk);
            *out++ = static_cast<std::int32_t>(valueOf(chunk, digits));
            q += digits;
        }
    }
    for (; q < limit; ++q) {
        std::int32_t number = 0;
        for (; *q != ' '; ++q) {
            number = number * 10 + (*q - '0');
        }
        *out++ = number;
    }
    return out;
}

// The blanks in [p, stop) of a plain body, 8 bytes at a time: bytes without bit 4.
std::int32_t blanksIn(const char* p, const char* stop) {
    std::int32_t count = 0;
    for (; stop - p >= 8; p += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, p, sizeof chunk);
        const std::uint64_t ones = (~chunk & 0x1010101010101010u) >> 4;
        count += static_cast<std::int32_t>((ones * 0x0101010101010101u) >> 56);
    }
    for (; p < stop; ++p) {
        count += *p == ' ' ? 1 : 0;
    }
    return count;
}

}  // namespace

// The parse dominates the load after the decode, so numbers of at most 7 digits are read 8
// bytes at a time where the text allows. Each number's end depends on the one before, so a
// long record is cut in two at a blank and both halves are parsed side by side: two chains
// that the processor works on at once.
std::int32_t* parseRecordNumbers(const char* p, const char* dash, const char* end,
                                 bool shortNumbers, std::int32_t* out) {
    if (LITTLE_ENDIAN_TEXT && shortNumbers && dash - p >= 128) {
        const char* middle = p + (dash - p) / 2;
        const auto* split = static_cast<const char*>(std::memchr(middle, ' ', dash - middle));
        if (split != nullptr) {
            const char* second = split + 1;
            std::int32_t* out2 = out + blanksIn(p, second);
            const char* q1 = p;
            const char* q2 = second;
            while (q1 < second && q2 < dash && end - q2 >= 16) {
                twoNumbers(q1, second, out);
                twoNumbers(q2, dash, out2);
            }
            parseRun(q1, second, end, true, out);  // ends where out2 began
            return parseRun(q2, dash, end, true, out2);
        }
    }
    return parseRun(p, dash, end, shortNumbers, out);
}

}  // namespace termdb
