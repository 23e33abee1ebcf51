// The build's progress line, driven with times of the test's choosing: when it appears, what
// it writes to put a new text in place of the old one, and that a cleared line leaves nothing
// behind. (That the real program shows it on a terminal only: tests/build_progress_test.py.)
#include "progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using quillarbor_cli::ProgressLine;
using std::chrono::milliseconds;

// One call on the line: a report at a time after the start, or (doing empty) a clear.
struct Step {
    const char* doing;
    int percent;
    int atMs;
};

struct ProgressCase {
    const char* name;
    bool shown;
    std::vector<Step> steps;
    std::string written;  // everything the line wrote, the destructor's clearing included
};

void PrintTo(const ProgressCase& row, std::ostream* os) {
    *os << row.name;
}

constexpr Step CLEAR{"", 0, 0};

const std::string PREFIX = "quillarbor-cli build: ";

class ProgressLineWrites : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressLineWrites, WhatTheTerminalGets) {
    const ProgressCase& row = GetParam();
    std::string written;
    const ProgressLine::Clock::time_point start{};
    {
        ProgressLine line(row.shown, start, [&written](std::string_view text) { written += text; });
        for (const Step& step : row.steps) {
            if (std::string(step.doing).empty()) {
                line.clear();
            } else {
                line.report(step.doing, step.percent, start + milliseconds(step.atMs));
            }
        }
    }
    EXPECT_EQ(written, row.written);
}

const std::string BLANK_COMPRESSING_12(PREFIX.size() + 15, ' ');

INSTANTIATE_TEST_SUITE_P(
    , ProgressLineWrites,
    testing::Values(
        ProgressCase{"NothingWithinTheFirstSecond",
                     true,
                     {{"reading", 50, 0}, {"compressing", 90, 999}},
                     ""},
        ProgressCase{"AppearsOnceASecondHasPassed",
                     true,
                     {{"compressing", 12, 999}, {"compressing", 12, 1000}},
                     "\r" + PREFIX + "compressing 12%" + "\r" + BLANK_COMPRESSING_12 + "\r"},
        ProgressCase{"NotRewrittenWhileTheTextStaysTheSame",
                     true,
                     {{"compressing", 12, 1000}, {"compressing", 12, 1500}},
                     "\r" + PREFIX + "compressing 12%" + "\r" + BLANK_COMPRESSING_12 + "\r"},
        ProgressCase{"ALongerTextOverwritesTheShorter",
                     true,
                     {{"compressing", 9, 1000}, {"compressing", 10, 1100}},
                     "\r" + PREFIX + "compressing 9%" + "\r" + PREFIX + "compressing 10%" + "\r" +
                         std::string(PREFIX.size() + 15, ' ') + "\r"},
        ProgressCase{"AShorterTextBlanksWhatTheLongerLeft",
                     true,
                     {{"compressing", 100, 1000}, {"writing", -1, 1100}},
                     "\r" + PREFIX + "compressing 100%" + "\r" + PREFIX + "writing" +
                         std::string(9, ' ') + "\r" + PREFIX + "writing" + "\r" +
                         std::string(PREFIX.size() + 7, ' ') + "\r"},
        ProgressCase{"ClearedForAMessageAndShownAgain",
                     true,
                     {{"converting", -1, 1000}, CLEAR, CLEAR, {"compressing", 0, 1200}},
                     "\r" + PREFIX + "converting" + "\r" + std::string(PREFIX.size() + 10, ' ') +
                         "\r" + "\r" + PREFIX + "compressing 0%" + "\r" +
                         std::string(PREFIX.size() + 14, ' ') + "\r"},
        ProgressCase{"NothingEverWhereNotShown",
                     false,
                     {{"reading", 10, 0}, {"compressing", 50, 5000}, CLEAR, {"writing", -1, 9000}},
                     ""}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

}  // namespace
