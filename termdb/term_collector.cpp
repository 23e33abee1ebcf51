#include "term_collector.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "term_text_writer.h"

namespace termdb {

std::string located(std::string_view sourceName, std::size_t line, std::string_view what) {
    std::string out(sourceName);
    out += ':';
    out += std::to_string(line);
    out += ": ";
    out += what;
    return out;
}

std::string tooLargeError(std::string_view sourceName, std::size_t length) {
    return std::string(sourceName) + ": the term data text would be " + std::to_string(length) +
           " bytes, more than the 2 GiB it may hold";
}

TermCollector::TermCollector() {
    numbers_.reserve(1 << 17);
}

std::int32_t TermCollector::termNumber(std::string_view term) {
    auto [it, inserted] = numbers_.try_emplace(term, static_cast<std::int32_t>(terms_.size()));
    if (inserted) {
        terms_.push_back(term);
        uses_.push_back(0);
        lastRecord_.push_back(-1);
    }
    return it->second;
}

template <typename Visit>
void TermCollector::forEachEntry(std::size_t record, Visit visit) const {
    // The pieces are chained from the latest back; a record has few of them.
    std::vector<const Piece*> pieces;
    for (std::int64_t i = lastPieceOf_[record]; i >= 0;
         i = pieces_[static_cast<std::size_t>(i)].previous) {
        pieces.push_back(&pieces_[static_cast<std::size_t>(i)]);
    }
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        for (std::size_t entry = (*piece)->begin; entry < (*piece)->end; ++entry) {
            visit(entries_[entry]);
        }
    }
}

void TermCollector::addTerm(std::string_view term) {
    const std::int32_t number = termNumber(term);
    if (lastRecord_[number] == gathering_) {
        ++repeatsDropped_;
        return;
    }
    lastRecord_[number] = gathering_;
    ++uses_[number];
    entries_.push_back(number);
}

void TermCollector::addRoot(std::string_view root) {
    const std::int32_t number = termNumber(root);
    const auto [it, inserted] =
        recordOfRoot_.try_emplace(number, static_cast<std::int32_t>(recordCount_));
    if (inserted) {
        addTerm(root);
        return;
    }
    // The record's own entries, root first, are marked as held, so that each joins once.
    gathering_ = it->second;
    forEachEntry(static_cast<std::size_t>(gathering_),
                 [this](std::int32_t entry) { lastRecord_[entry] = gathering_; });
}

void TermCollector::endRecord() {
    const bool takenUp = gathering_ != static_cast<std::int32_t>(recordCount_);
    if (entries_.size() != pieceStart_) {
        if (!takenUp) {
            lastPieceOf_.push_back(-1);
            ++recordCount_;
        }
        std::int64_t& last = lastPieceOf_[static_cast<std::size_t>(gathering_)];
        pieces_.push_back({pieceStart_, entries_.size(), last});
        last = static_cast<std::int64_t>(pieces_.size() - 1);
        pieceStart_ = entries_.size();
    }
    gathering_ = static_cast<std::int32_t>(recordCount_);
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
    appendTermSection(out, termsInOrder);
    std::vector<std::int32_t> record;
    for (std::size_t r = 0; r < recordCount_; ++r) {
        record.clear();
        forEachEntry(r, [&](std::int32_t entry) { record.push_back(numberOf[entry]); });
        appendRecord(out, record);
    }
    appendTextEnd(out);
    // The loader counts the text's length in a 32-bit signed integer.
    const std::size_t length = out.size();
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        out.clear();
        out.shrink_to_fit();
    }
    return length;
}

}  // namespace termdb
