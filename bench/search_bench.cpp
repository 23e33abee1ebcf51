// The searches over a real term data file, each beside the same sweep done with glibc's
// fnmatch, the matcher against a pathological pattern, and the reverse search of one rare
// term against a plain pass over the record section.
//
//   search_bench [benchmark flags] [TERM_DATA_FILE]      (default: termData.lzma)
//
// bench/search_bench.sh runs this and prints the ratios.
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "term_data.h"
#include "wild_match.h"
#include "wild_pattern.h"
#ifdef QUILLARBOR_HAVE_REFERENCE
#include "wild_reference.h"
#endif

namespace {

using termdb::TermData;

constexpr int FNMATCH_FLAGS = FNM_CASEFOLD | FNM_NOESCAPE;

const char* const PATTERNS[] = {"hap*", "*ness", "?at", "*a*b*c*", "*e*e*e*e*e*e*e*x"};

// How long the reference search may try the pathological case before it gives up.
constexpr std::chrono::seconds REFERENCE_CAP(3);

TermData* data = nullptr;
std::vector<std::int32_t> fnmatchRoots;  // sized to the records once loaded

// The root search done with fnmatch: same roots, same kind of result list.
std::int32_t fnmatchFindRoots(const char* pattern) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < data->recordCount; ++i) {
        if (fnmatch(pattern, data->roots[i], FNMATCH_FLAGS) == 0) {
            fnmatchRoots[count++] = i;
        }
    }
    return count;
}

// The first half of the reverse search done with fnmatch, into the same marks table.
bool fnmatchMarkTerms(const char* pattern) {
    std::memset(data->termMarks, 0, static_cast<std::size_t>(data->termCount));
    bool marked = false;
    for (std::int32_t k = 0; k < data->termCount; ++k) {
        if (fnmatch(pattern, data->terms[k], FNMATCH_FLAGS) == 0) {
            data->termMarks[k] = 1;
            marked = true;
        }
    }
    return marked;
}

void rootsOurs(benchmark::State& state, const char* pattern) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(data->findRoots(pattern));
    }
    state.counters["found"] = data->shownCount;
}

void rootsFnmatch(benchmark::State& state, const char* pattern) {
    std::int32_t found = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(found = fnmatchFindRoots(pattern));
    }
    state.counters["found"] = found;
}

void markOurs(benchmark::State& state, const char* pattern) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(data->markMatchingTerms(pattern));
    }
}

void markFnmatch(benchmark::State& state, const char* pattern) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(fnmatchMarkTerms(pattern));
    }
}

void collect(benchmark::State& state, const char* pattern) {
    data->markMatchingTerms(pattern);
    for (auto _ : state) {
        data->collectMarkedRoots();
        benchmark::ClobberMemory();
    }
    state.counters["found"] = data->shownCount;
}

void reverseOurs(benchmark::State& state, const char* pattern) {
    for (auto _ : state) {
        if (data->markMatchingTerms(pattern)) {
            data->collectMarkedRoots();
        }
        benchmark::ClobberMemory();
    }
    state.counters["found"] = data->shownCount;
}

void reverseFnmatch(benchmark::State& state, const char* pattern) {
    for (auto _ : state) {
        if (fnmatchMarkTerms(pattern)) {
            data->collectMarkedRoots();
        }
        benchmark::ClobberMemory();
    }
    state.counters["found"] = data->shownCount;
}

// 60 a's against seven a's between stars and a final b: no match, and every way of dividing
// the text among the stars has to be ruled out by a search that goes back over all of them.
const std::string PATHOLOGICAL_TEXT(60, 'a');
const char* const PATHOLOGICAL_PATTERN = "*a*a*a*a*a*a*a*ab";

void pathologicalOurs(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            termdb::wildMatch(PATHOLOGICAL_TEXT.c_str(), PATHOLOGICAL_PATTERN));
    }
}

#ifdef QUILLARBOR_HAVE_REFERENCE
// One capped call; gave_up tells whether the cap cut it off (the time is then a lower bound).
void pathologicalReference(benchmark::State& state) {
    int result = 0;
    std::uint64_t steps = 0;
    for (auto _ : state) {
        wild_reference::Budget budget;
        budget.deadline = std::chrono::steady_clock::now() + REFERENCE_CAP;
        result = wild_reference::referenceMatch(PATHOLOGICAL_TEXT.c_str(), PATHOLOGICAL_PATTERN,
                                                budget, &steps);
    }
    state.counters["gave_up"] = result == wild_reference::GAVE_UP ? 1 : 0;
    state.counters["steps"] = static_cast<double>(steps);
}
#endif

// Printable ASCII without wildcards, so that the term is its own pattern and a fine name.
bool plainAscii(const char* term) {
    for (; *term != '\0'; ++term) {
        if (*term < ' ' || *term > '~' || *term == '*' || *term == '?') {
            return false;
        }
    }
    return true;
}

// A term that stands in the last possible record only and that, as a pattern, marks only
// itself: its reverse search has to read nearly every record to the end.
std::string rareTerm() {
    auto uses = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(data->termCount));
    for (std::int32_t i = 0; i < data->recordCount; ++i) {
        std::int32_t number = 0;
        for (const char* p = data->records[i]; *p != '-'; ++p) {
            if (*p == ' ') {
                ++uses[number];
                number = 0;
            } else {
                number = number * 10 + (*p - '0');
            }
        }
    }
    for (std::int32_t i = data->recordCount - 1; i >= 0; --i) {
        std::int32_t number = 0;
        for (const char* p = data->records[i]; *p != '-'; ++p) {
            if (*p != ' ') {
                number = number * 10 + (*p - '0');
                continue;
            }
            const char* term = data->terms[number];
            if (uses[number] == 1 && plainAscii(term) && data->markMatchingTerms(term)) {
                int marked = 0;
                for (std::int32_t k = 0; k < data->termCount; ++k) {
                    marked += data->termMarks[k];
                }
                if (marked == 1) {
                    return term;
                }
            }
            number = 0;
        }
    }
    return {};
}

// The floor for reading the record section: one pass over its bytes.
std::int64_t countBlanks() {
    std::int64_t blanks = 0;
    for (const char* p = data->records[0]; p != data->records[data->recordCount]; ++p) {
        blanks += *p == ' ';
    }
    return blanks;
}

void recordPass(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(countBlanks());
    }
    state.counters["bytes"] =
        static_cast<double>(data->records[data->recordCount] - data->records[0]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* fileName = argc > 1 ? argv[1] : termdb::TERM_DATA_FILE_NAME;
    const termdb::TermDataPtr owned(new TermData());
    data = owned.get();
    if (!termdb::loadTermDataFrom(*data, fileName)) {
        std::fprintf(stderr, "search_bench: cannot load %s: %s\n", fileName, data->errorText);
        return 2;
    }
    fnmatchRoots.resize(static_cast<std::size_t>(data->recordCount) + 1);

    // Both sweeps must agree, or the comparison means nothing.
    for (const char* pattern : PATTERNS) {
        data->findRoots(pattern);
        const std::int32_t theirs = fnmatchFindRoots(pattern);
        if (theirs != data->shownCount ||
            std::memcmp(fnmatchRoots.data(), data->shownRoots, sizeof(std::int32_t) * theirs) != 0) {
            std::fprintf(stderr, "search_bench: %s finds %d roots, fnmatch %d\n", pattern,
                         data->shownCount, theirs);
            return 2;
        }
    }

    for (const char* pattern : PATTERNS) {
        const std::string p(pattern);
        benchmark::RegisterBenchmark(("roots/ours/" + p).c_str(), rootsOurs, pattern);
        benchmark::RegisterBenchmark(("roots/fnmatch/" + p).c_str(), rootsFnmatch, pattern);
        benchmark::RegisterBenchmark(("mark/ours/" + p).c_str(), markOurs, pattern);
        benchmark::RegisterBenchmark(("mark/fnmatch/" + p).c_str(), markFnmatch, pattern);
        benchmark::RegisterBenchmark(("collect/" + p).c_str(), collect, pattern);
        benchmark::RegisterBenchmark(("reverse/ours/" + p).c_str(), reverseOurs, pattern);
        benchmark::RegisterBenchmark(("reverse/fnmatch/" + p).c_str(), reverseFnmatch, pattern);
    }
    benchmark::RegisterBenchmark("pathological/ours", pathologicalOurs);
#ifdef QUILLARBOR_HAVE_REFERENCE
    benchmark::RegisterBenchmark("pathological/reference", pathologicalReference)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
#endif
    static const std::string rare = rareTerm();
    if (!rare.empty()) {
        benchmark::RegisterBenchmark(("rare/reverse/" + rare).c_str(), reverseOurs, rare.c_str());
        benchmark::RegisterBenchmark(("rare/collect/" + rare).c_str(), collect, rare.c_str());
    }
    benchmark::RegisterBenchmark("rare/record-pass", recordPass);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
