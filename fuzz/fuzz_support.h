// What the fuzz targets share: stopping a run on a broken invariant, a quiet message host, an
// exact-size heap copy of the input, and the window's searches over tables that loaded.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>

#include "synonym_list.h"
#include "term_data.h"

namespace fuzz {

// Ends the run with abort, the way a sanitizer finding does, when condition is false.
void check(bool condition);

// True when p points into [begin, end).
bool inside(const char* p, const char* begin, const char* end);

// Installs a message host that drops every message (the warning for too many stars, say),
// so that a run stays quiet.
void silenceMessages();

struct FreeBlock {
    void operator()(char* block) const { std::free(block); }
};
using ExactBlock = std::unique_ptr<char, FreeBlock>;

// A heap block holding a copy of exactly size bytes (one byte for none, as malloc(0) may give
// null), so that any read past them is caught. Never null.
ExactBlock copyExactly(const void* bytes, std::size_t size);

// For each pattern: the root search, with the synonym list of the first root found, and the
// reverse search. Every result must name a record and the list must end in null.
void runSearches(termdb::TermData& data, termdb::SynonymList& list,
                 std::span<const char* const> patterns);

}  // namespace fuzz
