#include "wild_reference.h"

#include <cstddef>

#include "wild_match.h"

namespace wild_reference {
namespace {

struct StarEntry {
    std::size_t starPos;    // the '*' in the pattern
    std::size_t resumePos;  // where the text is matched next against what follows the star
};

unsigned char fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The clock is read only every so many steps.
constexpr std::uint64_t CLOCK_INTERVAL = 1 << 16;

}  // namespace

int referenceMatch(const char* text, const char* pattern, const Budget& budget,
                   std::uint64_t* steps) {
    StarEntry stack[termdb::MAX_STARS];
    int n = 0;
    std::size_t t = 0;
    std::size_t p = 0;
    std::uint64_t taken = 0;
    int result = GAVE_UP;

    for (;;) {
        if (taken == budget.maxSteps || (taken % CLOCK_INTERVAL == CLOCK_INTERVAL - 1 &&
                                         std::chrono::steady_clock::now() >= budget.deadline)) {
            break;
        }
        ++taken;
        // 1. Both ended.
        if (text[t] == '\0' && pattern[p] == '\0') {
            result = termdb::WILD_MATCH;
            break;
        }
        // 2. Star: it first stands for nothing.
        if (pattern[p] == '*') {
            if (n == termdb::MAX_STARS) {
                result = termdb::WILD_TOO_MANY_STARS;
                break;
            }
            stack[n++] = {p, t};
            ++p;
            continue;
        }
        // 3. Question mark; 4. literal.
        if (pattern[p] == '?') {
            if (text[t] != '\0') {
                ++t;
                ++p;
                continue;
            }
        } else if (fold(text[t]) == fold(pattern[p])) {
            ++t;
            ++p;
            continue;
        }
        // 5. Mismatch: drop the stars that have reached the end of the text, then let the
        // innermost remaining one take one more character.
        if (n == 0) {
            result = termdb::WILD_NO_MATCH;
            break;
        }
        while (n > 0 && text[stack[n - 1].resumePos] == '\0') {
            --n;
        }
        if (n == 0) {
            result = termdb::WILD_NO_MATCH;
            break;
        }
        StarEntry& innermost = stack[n - 1];
        ++innermost.resumePos;
        t = innermost.resumePos;
        p = innermost.starPos + 1;
    }
    if (steps != nullptr) {
        *steps = taken;
    }
    return result;
}

}  // namespace wild_reference
