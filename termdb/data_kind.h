// What a data file is, told by its first bytes and never by its name: the program's own term
// data file (.lzma) or a MyThes thesaurus (.dat).
#pragma once

#include <cstdint>
#include <cstdio>

namespace termdb {

enum class DataKind {
    termFile,  // an LZMA header as the reader takes it
    mythes,    // the first lines of a MyThes thesaurus (mythes_header.h)
    neither,
};

// The kind of the open file of size bytes (its size when opened), told from its first bytes.
// Reads from the start and rewinds the file.
DataKind dataKindOf(std::FILE* file, std::int64_t size);

}  // namespace termdb
