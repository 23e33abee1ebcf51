// A pattern classified once for a run over many terms.
//
// Most patterns a person types are a plain word, a prefix ("hap*") or a suffix ("*ness").
// WildPattern recognises those shapes once and matches them with a direct comparison;
// every other pattern goes to wildMatch. match() gives exactly wildMatch's result.
#pragma once

#include <cstddef>

namespace termdb {

class WildPattern {
  public:
    // Keeps a pointer to pattern, which must outlive this object.
    explicit WildPattern(const char* pattern);

    // Same result as wildMatch(text, pattern).
    int match(const char* text) const;

    enum class Shape { Exact, Prefix, Suffix, General };
    Shape shape() const { return shape_; }

  private:
    const char* pattern_;
    const char* literal_;  // the literal part of an Exact, Prefix or Suffix pattern
    std::size_t literalLength_;
    Shape shape_;
};

}  // namespace termdb
