#include "term_collector.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "term_text_writer.h"

namespace quillarbor_cli {

std::string located(std::string_view sourceName, std::size_t line, std::string_view what) {
    std::string out(sourceName);
    out += ':';
    out += std::to_string(line);
    out += ": ";
    out += what;
    return out;
}

std::string longRecordWarning(std::string_view sourceName, std::size_t line, std::size_t length) {
    return located(sourceName, line,
                   "warning: record of " + std::to_string(length) + " entries; only the first " +
                       std::to_string(MAX_LISTED_ENTRIES) + " can be listed");
}

std::string tooLargeError(std::string_view sourceName, std::size_t length) {
    return std::string(sourceName) + ": the term data text would be " + std::to_string(length) +
           " bytes, more than the 2 GiB it may hold";
}

TermCollector::TermCollector() {
    numbers_.reserve(1 << 17);
}

void TermCollector::addTerm(std::string_view term) {
    const auto record = static_cast<std::int32_t>(recordEnds_.size());
    auto [it, inserted] = numbers_.try_emplace(term, static_cast<std::int32_t>(terms_.size()));
    if (inserted) {
        terms_.push_back(term);
        uses_.push_back(0);
        lastRecord_.push_back(-1);
    }
    const std::int32_t number = it->second;
    if (lastRecord_[number] == record) {
        ++repeatsDropped_;
        return;
    }
    lastRecord_[number] = record;
    ++uses_[number];
    entries_.push_back(number);
}

std::size_t TermCollector::endRecord() {
    const std::size_t length = entries_.size() - recordStart_;
    if (length != 0) {
        recordEnds_.push_back(entries_.size());
        recordStart_ = entries_.size();
    }
    return length;
}

namespace {

// The number each term gets in the text, indexed by order of first appearance.
std::vector<std::int32_t> numberTerms(const std::vector<std::string_view>& terms,
                                      const std::vector<std::uint32_t>& uses,
                                      TermNumbering numbering) {
    std::vector<std::int32_t> order(terms.size());
    std::iota(order.begin(), order.end(), 0);
    if (numbering == TermNumbering::ByUse) {
        // Every occurrence of a number costs its digits, so the most-used terms take the
        // numbers of fewest digits (ties in order of first appearance). Within one length the
        // order does not change the size; byte order there keeps the numbers of a record whose
        // entries are sorted rising, which compresses smaller and decodes faster.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::int32_t a, std::int32_t b) { return uses[a] > uses[b]; });
        auto byBytes = [&](std::int32_t a, std::int32_t b) { return terms[a] < terms[b]; };
        for (std::size_t begin = 0, end = 10; begin < order.size(); begin = end, end *= 10) {
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin),
                      order.begin() + static_cast<std::ptrdiff_t>(std::min(end, order.size())),
                      byBytes);
        }
    }
    std::vector<std::int32_t> numberOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        numberOf[order[i]] = static_cast<std::int32_t>(i);
    }
    return numberOf;
}

}  // namespace

std::size_t TermCollector::write(std::string& out, TermNumbering numbering) const {
    const std::vector<std::int32_t> numberOf = numberTerms(terms_, uses_, numbering);
    std::vector<std::string_view> termsInOrder(terms_.size());
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        termsInOrder[numberOf[i]] = terms_[i];
    }

    out.clear();
    termdb::appendTermSection(out, termsInOrder);
    std::size_t entry = 0;
    std::vector<std::int32_t> record;
    for (const std::size_t recordEnd : recordEnds_) {
        record.clear();
        for (; entry < recordEnd; ++entry) {
            record.push_back(numberOf[entries_[entry]]);
        }
        termdb::appendRecord(out, record);
    }
    termdb::appendTextEnd(out);
    // The loader counts the text's length in a 32-bit signed integer.
    const std::size_t length = out.size();
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        out.clear();
        out.shrink_to_fit();
    }
    return length;
}

}  // namespace quillarbor_cli
