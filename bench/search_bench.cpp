// The searches over a real term data file, each beside the same sweep done with glibc's
// fnmatch, the matcher against a pathological pattern, the reverse search of rare terms
// against one memchr pass over the record section, the reverse search's collect over the
// parsed record numbers against the reading of the record section that it replaces, the
// pass over every number for a rare term in each version the processor runs, and the
// parsing's share of the load.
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
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "find_first_of.h"
#include "number_list.h"
#include "record_check.h"
#include "record_numbers.h"
#include "term_data.h"
#include "term_records.h"
#include "term_tables.h"
#include "wild_match.h"
#include "wild_pattern.h"
#ifdef QUILLARBOR_HAVE_REFERENCE
#include "wild_reference.h"
#endif

namespace {

using termdb::TermData;

constexpr int FNMATCH_FLAGS = FNM_CASEFOLD | FNM_NOESCAPE;

const char* const PATTERNS[] = {"hap*", "*ness", "?at", "*a*b*c*", "*e*e*e*e*e*e*e*x"};
// Reverse searches for the collect's two ways: rare terms, a middling and a dense pattern.
const char* const COLLECT_PATTERNS[] = {"felicit?", "entomologic", "hap*",
                                        "*ness",    "*e*",         "*a*b*c*"};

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

void collect(benchmark::State& state, TermData* on, const char* pattern) {
    on->markMatchingTerms(pattern);
    for (auto _ : state) {
        on->collectMarkedRoots();
        benchmark::ClobberMemory();
    }
    state.counters["found"] = on->shownCount;
}

void reverseOurs(benchmark::State& state, TermData* on, const char* pattern) {
    for (auto _ : state) {
        if (on->markMatchingTerms(pattern)) {
            on->collectMarkedRoots();
        }
        benchmark::ClobberMemory();
    }
    state.counters["found"] = on->shownCount;
}

// The collect as it was before the index: every record read up to its first marked number.
void scanMarkedRoots() {
    data->shownCount = 0;
    for (std::int32_t i = 0; i < data->recordCount; ++i) {
        termdb::readNumberList(data->records[i], data->termCount, [&](std::int32_t n) {
            if (data->termMarks[n] == 0) {
                return true;
            }
            data->shownRoots[data->shownCount++] = i;
            return false;
        });
    }
}

void collectScan(benchmark::State& state, const char* pattern) {
    data->markMatchingTerms(pattern);
    for (auto _ : state) {
        scanMarkedRoots();
        benchmark::ClobberMemory();
    }
    state.counters["found"] = data->shownCount;
}

void reverseScan(benchmark::State& state, const char* pattern) {
    for (auto _ : state) {
        if (data->markMatchingTerms(pattern)) {
            scanMarkedRoots();
        }
        benchmark::ClobberMemory();
    }
    state.counters["found"] = data->shownCount;
}

// The floor of any reading of the record section: memchr for a byte it does not hold.
void memchrPass(benchmark::State& state) {
    const char* begin = data->records[0];
    const auto length = static_cast<std::size_t>(data->records[data->recordCount] - begin);
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::memchr(begin, '\x7f', length));
    }
    state.counters["bytes"] = static_cast<double>(length);
}

// What the number table adds to the load: every record's numbers parsed and stored by the
// load's own parser, as the load's record pass calls it once it has checked a record (the
// check, which the load makes anyway, is done before the timing).
void numberParse(benchmark::State& state) {
    std::vector<std::int32_t> numbers(
        static_cast<std::size_t>(data->numberStarts[data->recordCount]));
    std::vector<const char*> dashes(static_cast<std::size_t>(data->recordCount));
    std::vector<char> plain(static_cast<std::size_t>(data->recordCount));
    const char* const end = data->text + data->textLength;
    int plainDigits = 1;
    for (std::int32_t n = data->termCount - 1; n >= 10; n /= 10) {
        ++plainDigits;
    }
    for (std::int32_t i = 0; i < data->recordCount; ++i) {
        dashes[i] =
            static_cast<const char*>(std::memchr(data->records[i], '-', end - data->records[i]));
        plain[i] = termdb::recordBodyIsPlain(data->records[i], dashes[i], end, plainDigits) &&
                   data->termCount <= 10000000;
    }
    for (auto _ : state) {
        std::int32_t* out = numbers.data();
        for (std::int32_t i = 0; i < data->recordCount; ++i) {
            out = termdb::parseRecordNumbers(data->records[i], dashes[i], end, plain[i] != 0, out);
        }
        benchmark::ClobberMemory();
    }
    state.counters["table_bytes"] =
        static_cast<double>((numbers.size() + data->recordCount + 1) * sizeof(std::int32_t));
}

// The table building alone over the decoded text: checks, terms, records, the number table.
void tableBuild(benchmark::State& state) {
    TermData tables;
    tables.text = data->text;
    tables.textLength = data->textLength;
    for (auto _ : state) {
        benchmark::DoNotOptimize(termdb::buildTermTables(tables));
    }
    termdb::releaseTermData(tables);  // the tables; the text stays data's
}

// What writing the cache adds for the index of each term's records: its building.
void indexBuild(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const termdb::TermRecordIndex index = termdb::buildTermRecordIndex(*data);
        bytes = (index.starts.size() + index.records.size()) * sizeof(std::int32_t);
        benchmark::DoNotOptimize(index.records.data());
    }
    state.counters["index_bytes"] = static_cast<double>(bytes);
}

// The data file loaded from a cache of its own, written into a scratch folder by a first
// load: its searches read the index of each term's records. Null when no cache came of it.
TermData* loadFromCache(const char* fileName, const std::string& folder) {
    setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    setenv("QUILLARBOR_NO_CACHE", "0", 1);
    static termdb::TermDataPtr loads[2];
    for (termdb::TermDataPtr& load : loads) {
        load.reset(new TermData());
        if (!termdb::loadTermDataFrom(*load, fileName)) {
            return nullptr;
        }
    }
    setenv("QUILLARBOR_NO_CACHE", "1", 1);
    // The sweeps below read the roots directly, so the tables are verified here.
    return loads[1]->termRecords != nullptr && loads[1]->tablesReadable() ? loads[1].get()
                                                                          : nullptr;
}

// The whole load of the data file, decoding it (the cache is off for this program).
void wholeLoad(benchmark::State& state, const char* fileName) {
    for (auto _ : state) {
        const termdb::TermDataPtr loaded(new TermData());
        benchmark::DoNotOptimize(termdb::loadTermDataFrom(*loaded, fileName));
    }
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

// The reverse search's pass over every number for one marked term (ReverseWay::fewMarks) in
// the given version of FindFirstOf; the number of hits, the rest of each record included.
std::int32_t findEvery(termdb::FindFirstOf find, std::int32_t term) {
    const std::int32_t want[termdb::FEW_MARKS] = {term, term, term, term};
    const std::int32_t total = data->numberStarts[data->recordCount];
    std::int32_t hits = 0;
    for (std::int32_t j = find(data->recordNumbers, 0, total, want, 1); j < total;
         j = find(data->recordNumbers, j + 1, total, want, 1)) {
        ++hits;
    }
    return hits;
}

void findFirstOfPass(benchmark::State& state, termdb::FindFirstOf find, std::int32_t term) {
    std::int32_t hits = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hits = findEvery(find, term));
    }
    state.counters["hits"] = hits;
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
    setenv("QUILLARBOR_NO_CACHE", "1", 1);  // every load here decodes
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
        if (theirs != data->shownCount || std::memcmp(fnmatchRoots.data(), data->shownRoots,
                                                      sizeof(std::int32_t) * theirs) != 0) {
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
        benchmark::RegisterBenchmark(("collect/" + p).c_str(), collect, data, pattern);
        benchmark::RegisterBenchmark(("reverse/ours/" + p).c_str(), reverseOurs, data, pattern);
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
        benchmark::RegisterBenchmark(("rare/reverse/" + rare).c_str(), reverseOurs, data,
                                     rare.c_str());
        benchmark::RegisterBenchmark(("rare/collect/" + rare).c_str(), collect, data, rare.c_str());
        // Every version the processor runs, which must find the same numbers.
        std::int32_t term = 0;
        while (term < data->termCount && rare != data->terms[term]) {
            ++term;
        }
        const auto versions = termdb::findFirstOfVersions();
        for (const termdb::FindFirstOfVersion& version : versions) {
            if (!version.runs) {
                continue;
            }
            if (findEvery(version.find, term) != findEvery(versions[0].find, term)) {
                std::fprintf(stderr, "search_bench: %s finds other numbers than %s\n", version.name,
                             versions[0].name);
                return 2;
            }
            benchmark::RegisterBenchmark(
                ("versions/" + std::string(version.name) + "/" + rare).c_str(), findFirstOfPass,
                version.find, term);
        }
    }
    benchmark::RegisterBenchmark("rare/record-pass", recordPass);
    char folderTemplate[] = "/tmp/search_bench.XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    TermData* const cached = folder != nullptr ? loadFromCache(fileName, folder) : nullptr;
    if (cached == nullptr) {
        std::fprintf(stderr, "search_bench: no cache could be written and read\n");
        return 2;
    }
    const auto shown = [](const TermData& d) {
        return std::vector<std::int32_t>(d.shownRoots, d.shownRoots + d.shownCount);
    };
    for (const char* pattern : COLLECT_PATTERNS) {
        // All three ways must list the same records.
        data->markMatchingTerms(pattern);
        data->collectMarkedRoots();
        const std::vector<std::int32_t> parsed = shown(*data);
        cached->markMatchingTerms(pattern);
        cached->collectMarkedRoots();
        scanMarkedRoots();
        if (parsed != shown(*data) || parsed != shown(*cached)) {
            std::fprintf(stderr, "search_bench: the collect's ways differ for %s\n", pattern);
            return 2;
        }
        const std::string p(pattern);
        benchmark::RegisterBenchmark(("floor/collect-cached/" + p).c_str(), collect, cached,
                                     pattern);
        benchmark::RegisterBenchmark(("floor/reverse-cached/" + p).c_str(), reverseOurs, cached,
                                     pattern);
        benchmark::RegisterBenchmark(("floor/collect/" + p).c_str(), collect, data, pattern);
        benchmark::RegisterBenchmark(("floor/collect-scan/" + p).c_str(), collectScan, pattern);
        benchmark::RegisterBenchmark(("floor/reverse/" + p).c_str(), reverseOurs, data, pattern);
        benchmark::RegisterBenchmark(("floor/reverse-scan/" + p).c_str(), reverseScan, pattern);
    }
    benchmark::RegisterBenchmark("floor/memchr", memchrPass);
    benchmark::RegisterBenchmark("load/numbers", numberParse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load/tables", tableBuild)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load/whole", wholeLoad, fileName)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cache/index", indexBuild)->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);  // the mapping outlives the file's name
    return 0;
}
