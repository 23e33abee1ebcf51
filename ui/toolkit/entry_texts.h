// The texts of a list's entries in one buffer, each entry a span of it: a list of a hundred
// thousand entries then costs a few allocations as it grows, not one or two for each entry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class EntryTexts {
  public:
    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }

    // The text of entry index, valid until the next change; index must be below size().
    std::string_view operator[](std::size_t index) const {
        const Span& span = spans_[index];
        return {bytes_.data() + span.at, span.length};
    }

    // Inserts text as entry index (within 0..size()). A text's bytes always go at the end of
    // the buffer, so an insertion moves spans, never text.
    void insert(std::size_t index, std::string_view text) {
        spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(index),
                      Span{bytes_.size(), text.size()});
        bytes_.append(text);
    }
    void push_back(std::string_view text) { insert(size(), text); }

    // Makes room for count more entries, and for bytes more bytes of their texts.
    void reserve(std::size_t count, std::size_t bytes = 0) {
        spans_.reserve(spans_.size() + count);
        bytes_.reserve(bytes_.size() + bytes);
    }

    void clear() {
        spans_.clear();
        bytes_.clear();
    }

  private:
    struct Span {
        std::size_t at;
        std::size_t length;
    };
    std::string bytes_;
    std::vector<Span> spans_;
};
