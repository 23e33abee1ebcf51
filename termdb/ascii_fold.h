// The one case folding the thesaurus uses: A-Z to a-z, every other byte unchanged. It
// follows no locale, so bytes 0x80-0xFF stand only for themselves.
#pragma once

namespace termdb {

inline unsigned char foldAscii(unsigned char c) {
    return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<unsigned char>(c + ('a' - 'A'))
                                                    : c;
}

}  // namespace termdb
