// The records of a thesaurus being converted, gathered term by term and then written as the
// term data text that the program loads. Both source parsers (term_source, mythes_source)
// feed one of these, so the numbering, the repeats and the limits are the same for both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace termdb {

enum class TermNumbering {
    ByUse,              // shortest record section: the more often a term occurs, the fewer
                        // digits its number has; among numbers of one length, byte order
    ByFirstAppearance,  // in order of first appearance in the source
};

// "SOURCE:LINE: what".
std::string located(std::string_view sourceName, std::size_t line, std::string_view what);

// The refusal of a term data text of length bytes, more than the loader's 2 GiB.
std::string tooLargeError(std::string_view sourceName, std::size_t length);

class TermCollector {
  public:
    TermCollector();

    // Adds term (Windows-1252, not empty, without '.' or NUL) to the record being gathered,
    // unless that record already holds it. The collector keeps the view: the bytes must
    // stay where they are until write has run.
    void addTerm(std::string_view term);

    // Starts the next record with root, as addTerm would; but when an earlier record of
    // addRoot's already has that root, takes that record up again instead: the terms added
    // until endRecord join it, after its own and each once, and no new record is made.
    void addRoot(std::string_view root);

    // Closes the record being gathered; a new record without any entry is dropped.
    void endRecord();

    std::size_t recordCount() const { return recordCount_; }
    std::size_t termCount() const { return terms_.size(); }
    std::size_t repeatsDropped() const { return repeatsDropped_; }

    // Numbers the terms and writes the term data text of every closed record into text.
    // Returns the text's length; a text longer than the loader's 32-bit length can count
    // (2 GiB) is not kept, and text is left empty.
    std::size_t write(std::string& text, TermNumbering numbering) const;

  private:
    // A run of entries_ that belongs to one record; a record taken up again has several.
    struct Piece {
        std::size_t begin;
        std::size_t end;        // one past the piece's last entry in entries_
        std::int64_t previous;  // the record's piece before this one, or -1
    };

    // Numbers term, adding it to the terms when it is new.
    std::int32_t termNumber(std::string_view term);

    // Calls visit(entry number) for each entry of record, in the order gathered.
    template <typename Visit>
    void forEachEntry(std::size_t record, Visit visit) const;

    std::unordered_map<std::string_view, std::int32_t> numbers_;
    std::vector<std::string_view> terms_;  // in order of first appearance
    std::vector<std::uint32_t> uses_;
    std::vector<std::int32_t> lastRecord_;  // per term: the last record it was added to
    std::unordered_map<std::int32_t, std::int32_t> recordOfRoot_;  // addRoot's roots
    std::vector<std::int32_t> entries_;
    std::vector<Piece> pieces_;              // in the order gathered
    std::vector<std::int64_t> lastPieceOf_;  // per record: its latest piece
    std::size_t pieceStart_ = 0;             // the first entry of the piece being gathered
    std::int32_t gathering_ = 0;             // the record the coming terms join
    std::size_t recordCount_ = 0;
    std::size_t repeatsDropped_ = 0;
};

}  // namespace termdb
