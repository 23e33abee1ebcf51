// Term data files made by the tests themselves.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_dir.h"

namespace test_support {

// The decompressed text for records given as lists of terms, root first. Terms are
// numbered in order of first appearance; each record's separator is '\n'.
std::string termText(const std::vector<std::vector<std::string>>& records);

// Compresses text into a .lzma file named name in dir and returns its path.
std::string writeTermFile(const ScratchDir& dir, std::string_view text,
                          std::string_view name = "termData.lzma");

}  // namespace test_support
