// Term data files made by the tests themselves.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_dir.h"
#include "term_data.h"

namespace test_support {

// The decompressed text for records given as lists of terms, root first. Terms are
// numbered in order of first appearance, then extraTerms, which no record uses; each
// record's separator is '\n'.
std::string termText(const std::vector<std::vector<std::string>>& records,
                     const std::vector<std::string>& extraTerms = {});

// Compresses text into a .lzma file named name in dir and returns its path.
std::string writeTermFile(const ScratchDir& dir, std::string_view text,
                          std::string_view name = "termData.lzma");

using termdb::TermDataPtr;

// Writes text as a term data file and loads it with loadTermDataFrom. Returns the loaded
// data, or null when the load failed (then *failure, if given, receives the error text).
TermDataPtr loadText(std::string_view text, std::string* failure = nullptr);

}  // namespace test_support
