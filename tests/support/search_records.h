// The small thesaurus the search command tests work on, on every backend and through the Qt
// widgets alike, so that both kinds of test speak of the same lists.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// A term far longer than both fixed buffers of the commands (100 and 200 bytes). A function,
// so that tables in other files may use it while they are initialised.
const std::string& longTerm();

// Nine records: words that share synonyms, two Windows-1252 letters, and one whose synonym
// is longTerm().
const std::vector<std::vector<std::string>>& searchRecords();

}  // namespace test_support
