// XXH3 (64 bits): the hash that names a data file's cache and checks the cache's content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace termdb {

struct HashPiece {
    const void* bytes;
    std::size_t size;
};

// The XXH3 hash of the count pieces' bytes one after the other: the same as of one block
// that holds them all.
std::uint64_t contentHash(const HashPiece* pieces, std::size_t count);

// The same hash taken piece by piece as the bytes come, for a file read in pieces.
class ContentHasher {
  public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;

    void add(const void* bytes, std::size_t size);
    std::uint64_t digest() const;

  private:
    void* state_;  // XXH3's state, which its header alone defines
};

// The content hash of the open file's bytes from where it stands to its end, read with
// fread; none when a read fails.
std::optional<std::uint64_t> contentHashOfRest(std::FILE* file);

}  // namespace termdb
