#include "term_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>

namespace termdb {
namespace {

// Terms are sorted into groups of up to 2^MAX_GROUP_BITS consecutive numbers first: one
// group's part of the index is small enough to stay in the processor's nearest caches
// while it is sorted by term, where writing every record straight to its term's place
// would scatter over the whole index (a third slower here).
constexpr int MAX_GROUP_BITS = 8;

}  // namespace

// A counting sort of the (term, record) pairs by term, in three passes:
// 1. each term's uses are counted, which gives every term's place in the index;
// 2. each record goes to the part of the index that its term's group takes, in the order
//    the records come, tagged with the term's place in the group in the bits above the
//    record number;
// 3. each group's part is sorted by that tag through a copy of it, which keeps the order
//    of the records, so every term's list comes out in data order.
// With more records, fewer bits are left for the tag and the groups get smaller; at one
// term a group, pass 2 is the whole sort.
TermRecordIndex buildTermRecordIndex(const TermData& data) {
    TermRecordIndex index;
    const auto terms = static_cast<std::size_t>(data.termCount);
    const std::int32_t* const n = data.recordNumbers;
    const std::int32_t total = data.numberStarts[data.recordCount];
    const int recordBits =
        std::bit_width(static_cast<std::uint32_t>(std::max(data.recordCount - 1, 0)));
    const int groupBits = std::min(32 - recordBits, MAX_GROUP_BITS);
    const std::size_t groups = (terms >> groupBits) + 1;
    // The end of the group that begins with term first.
    const auto groupEnd = [&](std::size_t first) {
        return std::min(first + (std::size_t{1} << groupBits), terms);
    };
    std::vector<std::int32_t> next;
    std::vector<std::uint32_t> group;
    try {
        index.starts.assign(terms + 1, 0);
        index.records.resize(static_cast<std::size_t>(total));
        next.resize(groups);
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::int32_t* const starts = index.starts.data();
    for (std::int32_t j = 0; j < total; ++j) {
        ++starts[n[j] + 1];
    }
    for (std::size_t k = 0; k < terms; ++k) {
        starts[k + 1] += starts[k];
    }

    std::size_t largest = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t first = g << groupBits;
        next[g] = starts[first];
        largest =
            std::max(largest, static_cast<std::size_t>(starts[groupEnd(first)] - starts[first]));
    }
    auto* const records = reinterpret_cast<std::uint32_t*>(index.records.data());
    const std::uint32_t inGroup = (1u << groupBits) - 1;
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        for (std::int32_t j = data.numberStarts[i]; j < data.numberStarts[i + 1]; ++j) {
            const auto term = static_cast<std::uint32_t>(n[j]);
            records[next[term >> groupBits]++] =
                (term & inGroup) << recordBits | static_cast<std::uint32_t>(i);
        }
    }

    try {
        group.resize(largest);
    } catch (const std::bad_alloc&) {
        return {};
    }
    const std::uint32_t recordMask = (std::uint64_t{1} << recordBits) - 1;
    std::array<std::int32_t, std::size_t{1} << MAX_GROUP_BITS> place{};
    for (std::size_t first = 0; first < terms; first += std::size_t{1} << groupBits) {
        const std::size_t end = groupEnd(first);
        std::copy(records + starts[first], records + starts[end], group.begin());
        std::copy(starts + first, starts + end, place.begin());
        for (std::size_t j = 0, size = static_cast<std::size_t>(starts[end] - starts[first]);
             j < size; ++j) {
            const std::uint32_t tagged = group[j];
            records[place[tagged >> recordBits]++] = tagged & recordMask;
        }
    }
    return index;
}

}  // namespace termdb
