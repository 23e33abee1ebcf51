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

#include "synonym_list.h"

namespace quillarbor_cli {

enum class TermNumbering {
    ByUse,              // shortest record section: the more often a term occurs, the fewer
                        // digits its number has; among numbers of one length, byte order
    ByFirstAppearance,  // in order of first appearance in the source
};

// The most entries of one record that the synonym list can list.
inline constexpr int MAX_LISTED_ENTRIES = termdb::SYNONYM_SLOTS - 1;

// The warning for a record of length entries, more than MAX_LISTED_ENTRIES, that ends on
// line: "SOURCE:LINE: warning: record of N entries; only the first 1499 can be listed".
std::string longRecordWarning(std::string_view sourceName, std::size_t line, std::size_t length);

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

    // Closes the record being gathered and returns how many entries it holds; a record
    // without any is dropped and 0 returned.
    std::size_t endRecord();

    std::size_t recordCount() const { return recordEnds_.size(); }
    std::size_t termCount() const { return terms_.size(); }
    std::size_t repeatsDropped() const { return repeatsDropped_; }

    // Numbers the terms and writes the term data text of every closed record into text.
    // Returns the text's length; a text longer than the loader's 32-bit length can count
    // (2 GiB) is not kept, and text is left empty.
    std::size_t write(std::string& text, TermNumbering numbering) const;

  private:
    std::unordered_map<std::string_view, std::int32_t> numbers_;
    std::vector<std::string_view> terms_;  // in order of first appearance
    std::vector<std::uint32_t> uses_;
    std::vector<std::int32_t> lastRecord_;  // per term: the last record that holds it
    std::vector<std::int32_t> entries_;
    std::vector<std::size_t> recordEnds_;  // one past each record's last entry in entries_
    std::size_t recordStart_ = 0;          // the first entry of the record being gathered
    std::size_t repeatsDropped_ = 0;
};

}  // namespace quillarbor_cli
