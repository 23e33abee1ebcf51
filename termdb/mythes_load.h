// Loading a MyThes thesaurus straight into the tables: the file is parsed as `build --mythes`
// parses it (mythes_source.h), and the tables are built over the term data text it gives,
// which is never compressed.
#pragma once

#include <cstdint>
#include <cstdio>

#include "term_data.h"

namespace termdb {

class ContentHasher;

// Reads the open file (at its start, size bytes when opened) whole, adding every byte read to
// hasher, parses it and builds data's tables over the text, which data then owns as after a
// decode (storage.ownedText). fileName names the file in messages. On failure returns false
// with data released and its error set: TERM_DATA_REFUSED_FILE with errorMessage for the
// parser's refusal ("FILE:LINE: reason"), a file too large or a read that fails; the
// reader's code 7 for memory that cannot be had.
bool parseMythesAndBuild(TermData& data, std::FILE* file, std::int64_t size, const char* fileName,
                         ContentHasher& hasher);

}  // namespace termdb
