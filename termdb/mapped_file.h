// Files the cache needs from the platform: mapping one read-only, and replacing one whole.
#pragma once

#include <cstddef>
#include <string>

namespace termdb {

// Maps the regular file at path read-only and whole. Returns the first byte and sets size,
// or returns null (for a file that is missing, unreadable, empty, no regular file, or
// larger than the address space). The mapping lives until unmapFile, even when the file is
// replaced or removed meanwhile.
const void* mapFile(const char* path, std::size_t& size);

// Ends a mapping that mapFile made.
void unmapFile(const void* bytes, std::size_t size);

// One piece of a file's content.
struct FilePiece {
    const void* bytes;
    std::size_t size;
};

// Writes the pieces, in order, as the new content of path: first into a fresh file beside
// it, which then takes path's place in one rename, so that a reader opening path sees the
// old file or the new one whole, never a part. Returns false (leaving path as it was and no
// temporary file behind) when any step fails.
bool replaceFile(const std::string& path, const FilePiece* pieces, std::size_t count);

}  // namespace termdb
