// The table build over a text that arrives in pieces while another thread decodes it: for
// every text and every size of piece, the same tables or the same refusal as over the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "growing_text.h"
#include "term_data.h"

namespace {

using namespace std::string_literals;

// What a build gives, in a form that two builds can be compared by.
struct Outcome {
    bool built = false;
    std::string errorText;
    std::vector<std::string> terms;
    std::vector<std::string> roots;
    std::vector<std::int32_t> numbers;
    std::vector<std::int32_t> numberStarts;
    int longestRecord = 0;

    bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const termdb::TermData& data, bool built) {
    Outcome o;
    o.built = built;
    o.errorText = built ? "" : data.errorText;
    if (!built) {
        return o;
    }
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        o.terms.emplace_back(data.terms[k]);
    }
    for (int i = 0; i < data.recordCount; ++i) {
        o.roots.emplace_back(data.roots[i]);
    }
    o.numberStarts.assign(data.numberStarts, data.numberStarts + data.recordCount + 1);
    o.numbers.assign(data.recordNumbers, data.recordNumbers + data.numberStarts[data.recordCount]);
    o.longestRecord = data.longestRecord;
    return o;
}

Outcome wholeBuild(const std::string& text) {
    termdb::TermData data;
    data.text = text.data();
    data.textLength = static_cast<std::int32_t>(text.size());
    const bool built = termdb::buildTermTables(data);
    Outcome o = outcomeOf(data, built);
    termdb::releaseTermData(data);
    return o;
}

// The text copied into a buffer of capacity bytes (as a decoder fills a buffer of the
// announced size) piece bytes at a time by another thread, while the build reads it. A short
// text pauses after each piece, so that the build meets it at every length.
Outcome growingBuild(const std::string& text, std::size_t piece, std::size_t capacity) {
    std::vector<char> buffer(std::max<std::size_t>(capacity, 1), '\x7f');
    termdb::GrowingText growing;
    termdb::TermData data;
    std::thread decoder([&] {
        growing.begin(buffer.data(), capacity);
        for (std::size_t done = 0; done < text.size();) {
            const std::size_t n = std::min(piece, text.size() - done);
            std::memcpy(buffer.data() + done, text.data() + done, n);
            done += n;
            growing.grew(done);
            if (text.size() < 1000) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        growing.finish();
    });
    const bool built = termdb::buildTermTablesAsDecoded(data, growing);
    decoder.join();
    Outcome o = outcomeOf(data, built);
    termdb::releaseTermData(data);
    return o;
}

// Numbers longer than half a record's split, records long enough to be parsed in two
// halves, and a closing dot far from the start.
std::string longRecords() {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "term" + std::to_string(i) + '\0';
    }
    text += '.';
    for (int r = 0; r < 40; ++r) {
        for (int k = 0; k < 60; ++k) {
            text += std::to_string((r * 7 + k * 13) % 300) + ' ';
        }
        text += "-1\n";
    }
    return text + '.';
}

struct GrowingCase {
    const char* name;
    std::string text;
};

const std::vector<GrowingCase>& texts() {
    static const std::vector<GrowingCase> all = {
        {"Example", "big\0large\0huge\0.0 1 2 -1\n1 0 -1\n."s},
        {"NoTerms", ".."s},
        {"SeparatorThatIsADot", "a\0b\0.1 -1.0 1 -1.."s},
        {"LeadingZeros", "a\0b\0.000000000001 0 -1\n0 -1\n."s},
        {"BytesAfterTheClosingDot", "a\0.0 -1\n.garbage \xff"s},
        {"LongRecords", longRecords()},
        {"NoDotEndsTheTermSection", "a\0b\0"s},
        {"NoDotClosesTheRecords", "a\0.0 -1\n"s},
        {"TextEndsInsideARecord", "a\0.0 "s},
        {"TextEndsAfterTheDash", "a\0.0 -"s},
        {"SeparatorMissing", "a\0.0 -1"s},
        {"DashWithoutOne", "a\0.0 -2\n."s},
        {"NumberOutOfRange", "a\0.0 -1\n0 1 -1\n."s},
        {"LetterInARecord", "a\0.0 x -1\n."s},
        {"NumberWithoutItsBlank", "a\0.0-1\n."s},
        {"Empty", ""s},
    };
    return all;
}

class GrowingBuild : public testing::TestWithParam<std::size_t> {};

TEST_P(GrowingBuild, GivesWhatTheWholeTextGives) {
    const std::size_t piece = GetParam();
    for (const GrowingCase& c : texts()) {
        const Outcome whole = wholeBuild(c.text);
        EXPECT_EQ(growingBuild(c.text, piece, c.text.size()), whole) << c.name;
        // A decode that ends early (at an end marker) leaves part of the buffer unwritten.
        EXPECT_EQ(growingBuild(c.text, piece, c.text.size() + 100), whole) << c.name << ", roomy";
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, GrowingBuild, testing::Values(1, 2, 3, 7, 64, 100000),
                         [](const auto& info) { return "Of" + std::to_string(info.param); });

}  // namespace
