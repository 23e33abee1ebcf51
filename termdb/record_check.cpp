#include "record_check.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace termdb {
namespace {

constexpr std::ptrdiff_t BLOCK = 64;

// Bit i of digit (blank) is set when byte i of the block is a digit (a blank).
struct BlockMasks {
    std::uint64_t digit;
    std::uint64_t blank;
};

BlockMasks classifyBytes(const char* p, std::ptrdiff_t count) {
    BlockMasks masks{0, 0};
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        masks.digit |= static_cast<std::uint64_t>(static_cast<unsigned>(c - '0') < 10u) << i;
        masks.blank |= static_cast<std::uint64_t>(c == ' ') << i;
    }
    return masks;
}

// The same as classifyBytes(p, BLOCK); reads exactly BLOCK bytes.
BlockMasks classifyBlock(const char* p) {
#if defined(__SSE2__)
    BlockMasks masks{0, 0};
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i blank = _mm_set1_epi8(' ');
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + std::ptrdiff_t{16} * i));
        const __m128i offset = _mm_sub_epi8(bytes, zero);  // 0 to 9 for digits
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset);
        const __m128i isBlank = _mm_cmpeq_epi8(bytes, blank);
        masks.digit |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(isDigit)))
                       << (16 * i);
        masks.blank |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(isBlank)))
                       << (16 * i);
    }
    return masks;
#else
    return classifyBytes(p, BLOCK);
#endif
}

}  // namespace

bool recordBodyIsPlain(const char* begin, const char* end, const char* textEnd, int maxDigits) {
    const std::ptrdiff_t length = end - begin;
    if (length < 2 || end[-1] != ' ' || maxDigits < 2 || maxDigits > 32) {
        return false;
    }
    std::uint64_t previousDigit = 0;
    std::uint64_t previousBlank = 1;  // a blank at the very start counts as a doubled blank
    for (std::ptrdiff_t offset = 0; offset < length; offset += BLOCK) {
        const char* block = begin + offset;
        const std::ptrdiff_t count = length - offset < BLOCK ? length - offset : BLOCK;
        // A whole block may be read past the body as long as it stays inside the text.
        BlockMasks masks =
            textEnd - block >= BLOCK ? classifyBlock(block) : classifyBytes(block, count);
        const std::uint64_t inBody =
            count == BLOCK ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        masks.digit &= inBody;
        masks.blank &= inBody;

        if ((~(masks.digit | masks.blank) & inBody) != 0) {
            return false;  // a byte that is neither a digit nor a blank
        }
        if ((masks.blank & ((masks.blank << 1) | previousBlank)) != 0) {
            return false;  // a blank without a number before it
        }
        // A set bit in run marks the last digit of maxDigits digits in a row.
        std::uint64_t run = masks.digit;
        for (int k = 1; k < maxDigits; ++k) {
            run &= (masks.digit << k) | (previousDigit >> (64 - k));
        }
        if (run != 0) {
            return false;
        }
        previousDigit = masks.digit;
        previousBlank = masks.blank >> 63;
    }
    return true;
}

}  // namespace termdb
