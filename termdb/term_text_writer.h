// Writing the term data text that loadTermDataFrom reads: every term once, each followed by
// a NUL, then '.'; then each record as the decimal numbers of its terms (the root's first),
// each followed by a space, and "-1" with the record's separator; then a closing '.'. A
// term's number is its place in the term section, from 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace termdb {

// Appends the term section, its closing '.' included.
void appendTermSection(std::string& out, std::span<const std::string_view> terms);

// Appends one record: its term numbers, root first, then "-1" and separator (the program's
// files use '\n').
void appendRecord(std::string& out, std::span<const std::int32_t> numbers, char separator = '\n');

// Appends the '.' that closes the record section.
void appendTextEnd(std::string& out);

// The whole text for records given as lists of terms, root first: the terms numbered in
// order of first appearance, then extraTerms, which no record uses.
std::string termTextOf(const std::vector<std::vector<std::string>>& records,
                       const std::vector<std::string>& extraTerms = {}, char separator = '\n');

}  // namespace termdb
