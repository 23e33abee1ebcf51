// Wildcard matching in one forward pass with a single point to go back to.
//
// The stars cut the pattern into star-free segments, and every character of a segment takes
// exactly one text character. The matcher walks text and pattern together. At a star it
// remembers where the star stands in the pattern and where the text stood, and lets the star
// stand for nothing at first. On a mismatch it goes back only to the most recent star: that
// star takes one more text character and the segments after it are tried again from there.
// Earlier stars are never revisited. That loses nothing: the segments up to the latest star
// were placed as early in the text as they can go, so every way to place the rest of the
// pattern that a longer earlier star would allow, the latest star reaches by taking more
// itself. The result is therefore that of trying every division of the text among the stars.
//
// Cost: for each star, the point where its stretch of text ends moves forward at most
// length(text) times, and each try walks at most the segment after the star. So a call
// costs at most length(text) * length(pattern) character comparisons, and a text with no
// star left to widen fails at the first mismatch. No allocation, no recursion: the two
// saved positions are the only state.
//
// Star limit: stars are counted as they are passed. Going back never crosses a star, so the
// count never drops, and reaching a ninth star means that the pattern before it has matched
// a beginning of the text; the call then gives WILD_TOO_MANY_STARS, whatever follows. When
// the pattern before the ninth star matches no beginning of the text, the pass fails before
// it and gives WILD_NO_MATCH, just as an exhaustive search with room for eight stars would.
#include "wild_match.h"

#include <cstdio>

#include "ascii_fold.h"
#include "message_host.h"

namespace termdb {

int wildMatch(const char* text, const char* pattern) {
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    const unsigned char* afterStar = nullptr;  // pattern just after the latest star
    const unsigned char* starEnd = nullptr;    // text where that star's stretch ends
    int stars = 0;

    for (;;) {
        const unsigned char pc = *p;
        if (pc == '*') {
            if (stars == MAX_STARS) {
                return WILD_TOO_MANY_STARS;
            }
            ++stars;
            afterStar = ++p;
            starEnd = t;
            continue;
        }
        const unsigned char tc = *t;
        if (tc == '\0') {
            // A '?' or literal left at the end of the text: a wider star would only leave
            // less text for the same segment, so nothing further can match.
            return pc == '\0' ? WILD_MATCH : WILD_NO_MATCH;
        }
        if (pc != '\0' && (pc == '?' || foldAscii(pc) == foldAscii(tc))) {
            ++p;
            ++t;
            continue;
        }
        if (afterStar == nullptr) {
            return WILD_NO_MATCH;
        }
        // Here *t is not NUL and starEnd <= t, so the star can take one more character.
        p = afterStar;
        t = ++starEnd;
    }
}

void warnTooManyStars() {
    char text[100];
    std::snprintf(text, sizeof text, "Too many * (%d max).", MAX_STARS);
    showMessage({text, "Quillarbor", MessageIcon::Warning, true});
}

}  // namespace termdb
