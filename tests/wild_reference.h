// The wildcard matcher written as the plain backtracking search over a stack of eight stars,
// kept only as the reference that wildMatch is checked and timed against. It tries the ways
// of dividing the text among the stars one by one, so its work can grow with the text length
// to the power of the number of stars; a budget cuts a long search off.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

namespace wild_reference {

// Returned instead of one of wildMatch's three results when the budget ran out first.
inline constexpr int GAVE_UP = 42;

struct Budget {
    std::uint64_t maxSteps = std::numeric_limits<std::uint64_t>::max();
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// Matches text against pattern exactly as wildMatch defines it, or gives GAVE_UP once more
// than budget.maxSteps steps have been taken or the deadline has passed. steps, if given,
// receives the number of steps taken.
int referenceMatch(const char* text, const char* pattern, const Budget& budget = {},
                   std::uint64_t* steps = nullptr);

}  // namespace wild_reference
