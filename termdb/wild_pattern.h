// A pattern classified once for a run over many terms.
//
// Most patterns a person types are a plain word, a prefix ("hap*"), a suffix ("*ness") or a
// part of a word ("*happ*"). WildPattern recognises those shapes once and matches them with
// a direct comparison or search; every other pattern goes to wildMatch, after a check of the
// literal it begins with ("felicit" of "felicit?"), which rules out nearly every term at its
// first byte. match() gives exactly wildMatch's result. Each fast path more than halves the
// time of a sweep over the thesaurus's terms (bench/search_bench.sh).
#pragma once

#include <cstddef>
#include <cstdint>

namespace termdb {

class WildPattern {
  public:
    // Keeps a pointer to pattern, which must outlive this object.
    explicit WildPattern(const char* pattern);

    // Same result as wildMatch(text, pattern).
    int match(const char* text) const;

    enum class Shape { Exact, Prefix, Suffix, Contains, General };
    Shape shape() const { return shape_; }

    // When the pattern begins with a literal byte, a text can match only if it begins with
    // that byte in one of its two cases (the same byte twice for a non-letter): sets them and
    // returns true. A sweep tests that inline first and calls match() only for the rest.
    bool firstByte(unsigned char& lower, unsigned char& upper) const;

    // The letter bits (term_letters.h) that a text must hold for match() to give anything
    // but WILD_NO_MATCH; a sweep tests them against each term's before all else.
    std::uint32_t letters() const { return letters_; }
    // Whether holding letters() is the whole answer: match() gives WILD_MATCH exactly for the
    // texts that hold them. So for stars alone, and for a Contains pattern of one letter, a
    // blank or a '-' ("*e*").
    bool lettersDecide() const { return lettersDecide_; }

  private:
    const char* pattern_;
    const char* literal_;  // the literal part of an Exact, Prefix, Suffix or Contains pattern
    std::size_t literalLength_;
    std::size_t leadLength_;  // General: the literal bytes before the first '*' or '?'
    Shape shape_;
    std::uint32_t letters_;
    bool lettersDecide_ = false;
};

}  // namespace termdb
