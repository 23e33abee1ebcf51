// The two ways of numbering terms, side by side on one thesaurus text: numbered by use (the
// build's choice) and numbered by first appearance. Both conversions are compressed once with
// the build's encoder settings into temporary files; the benchmarks then time the program's
// load (read, decode, build the tables) of each file, and the table building alone over
// each decoded text. The sizes and compression times come out as counters.
//
//   numbering_bench [benchmark flags] THESAURUS_TEXT
//
// bench/numbering_bench.sh runs this and prints the ratios.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "lzma_file.h"
#include "lzma_file_writer.h"
#include "term_data.h"
#include "term_source.h"

namespace {

using termdb::TermData;
using termdb::TermNumbering;

struct Variant {
    const char* name;
    TermNumbering numbering;
    std::string path;  // the compressed file, removed at the end
    std::size_t fileBytes = 0;
    std::size_t recordBytes = 0;  // from the first record up to the closing '.'
    std::int32_t textBytes = 0;
    double encodeSeconds = 0;
    termdb::TermDataPtr tables{};  // this file loaded once, for the table building alone
};

Variant variants[] = {
    {"by-use", TermNumbering::ByUse, {}},
    {"first-appearance", TermNumbering::ByFirstAppearance, {}},
};

TermData* data = nullptr;  // ~1.5 MB of tables, so on the heap; reused by every timed load

std::optional<std::string> readWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in.bad() ? std::nullopt : std::optional<std::string>(std::move(bytes).str());
}

// Writes bytes to a new file in the temporary folder; returns its path, or "" on failure.
std::string writeTemporary(const std::string& bytes) {
    std::string path = (std::filesystem::temp_directory_path() / "numbering_bench.XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        return {};
    }
    std::FILE* file = fdopen(fd, "wb");
    const bool written = file != nullptr &&
                         std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         std::fclose(file) == 0;
    if (!written) {
        unlink(path.c_str());
        return {};
    }
    return path;
}

// Converts and compresses source for one variant; on failure prints why and returns false.
bool prepare(const std::string& source, const char* sourceName, Variant& variant) {
    const termdb::TermSource converted =
        termdb::convertTermSource(source, sourceName, {.numbering = variant.numbering});
    if (!converted.ok()) {
        std::fprintf(stderr, "numbering_bench: %s\n", converted.error.c_str());
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto image = termdb::encodeLzmaAlone(converted.text);
    variant.encodeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!image) {
        std::fprintf(stderr, "numbering_bench: compressing (%s) failed\n", variant.name);
        return false;
    }
    variant.path = writeTemporary(*image);
    if (variant.path.empty()) {
        std::fprintf(stderr, "numbering_bench: cannot write a temporary file\n");
        return false;
    }
    variant.fileBytes = image->size();
    return true;
}

bool load(TermData& into, const Variant& variant) {
    if (!termdb::loadTermDataFrom(into, variant.path.c_str()) || !into.tablesReadable()) {
        std::fprintf(stderr, "numbering_bench: cannot load %s (%s): %s\n", variant.path.c_str(),
                     variant.name, into.errorText);
        return false;
    }
    return true;
}

// Moves p past the next number of a record and its blank; returns the number.
std::int32_t nextNumber(const char*& p) {
    std::int32_t number = 0;
    for (; *p != ' '; ++p) {
        number = number * 10 + (*p - '0');
    }
    ++p;
    return number;
}

// Whether both hold the same records, entry by entry, as strings: only the numbers may differ.
bool sameThesaurus(const TermData& a, const TermData& b) {
    if (a.termCount != b.termCount || a.recordCount != b.recordCount) {
        return false;
    }
    for (std::int32_t i = 0; i < a.recordCount; ++i) {
        const char* p = a.records[i];
        const char* q = b.records[i];
        while (*p != '-' && *q != '-') {
            if (std::strcmp(a.terms[nextNumber(p)], b.terms[nextNumber(q)]) != 0) {
                return false;
            }
        }
        if (*p != *q) {
            return false;
        }
    }
    return true;
}

void loadBench(benchmark::State& state, const Variant* variant) {
    for (auto _ : state) {
        if (!termdb::loadTermDataFrom(*data, variant->path.c_str())) {
            state.SkipWithError(data->errorText);
            break;
        }
        benchmark::DoNotOptimize(data->recordCount);
        releaseTermData(*data);
    }
    state.counters["file_bytes"] = static_cast<double>(variant->fileBytes);
    state.counters["record_bytes"] = static_cast<double>(variant->recordBytes);
    state.counters["text_bytes"] = variant->textBytes;
    state.counters["encode_seconds"] = variant->encodeSeconds;
}

// The load's second half alone: building the tables again over the variant's decoded text,
// the part of the load that reads the record section as such.
void tablesBench(benchmark::State& state, const Variant* variant) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(termdb::buildTermTables(*variant->tables));
    }
}

// Removes the temporary files.
void cleanUp() {
    for (const Variant& variant : variants) {
        if (!variant.path.empty()) {
            unlink(variant.path.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: numbering_bench [benchmark flags] THESAURUS_TEXT\n");
        return 2;
    }
    const auto source = readWholeFile(argv[1]);
    if (!source) {
        std::fprintf(stderr, "numbering_bench: cannot read %s\n", argv[1]);
        return 2;
    }

    // The encoder at the build's preset takes many seconds; the two run at the same time.
    bool prepared[2] = {};
    std::thread other([&] { prepared[1] = prepare(*source, argv[1], variants[1]); });
    prepared[0] = prepare(*source, argv[1], variants[0]);
    other.join();
    if (!prepared[0] || !prepared[1]) {
        cleanUp();
        return 2;
    }

    for (Variant& variant : variants) {
        variant.tables.reset(new TermData());
        if (!load(*variant.tables, variant)) {
            cleanUp();
            return 2;
        }
        const TermData& tables = *variant.tables;
        variant.recordBytes =
            static_cast<std::size_t>(tables.records[tables.recordCount] - tables.records[0]);
        variant.textBytes = tables.textLength;
    }
    // Only the numbering may differ, or the comparison means nothing.
    if (!sameThesaurus(*variants[0].tables, *variants[1].tables)) {
        std::fprintf(stderr, "numbering_bench: the two numberings load different thesauri\n");
        cleanUp();
        return 2;
    }
    const termdb::TermDataPtr owned(new TermData());
    data = owned.get();

    for (const Variant& variant : variants) {
        const std::string name = variant.name;
        // A load takes about 0.2 s: one a repetition, so that the order mixes them finely.
        benchmark::RegisterBenchmark(("load/" + name).c_str(), loadBench, &variant)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("tables/" + name).c_str(), tablesBench, &variant)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanUp();
    return 0;
}
