// Writes the seed corpora of the fuzz targets: term data texts, .lzma files made from them,
// build's sources, and caches and edits of a cache. Everything is generated, so the corpora
// need no binary files in the repository.
//
//   fuzz_make_seeds OUT_DIR      writes OUT_DIR/term_text/*, OUT_DIR/lzma_file/*,
//                                OUT_DIR/term_source/*, OUT_DIR/mythes_source/* and
//                                OUT_DIR/term_cache/*
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lzma_file_writer.h"
#include "term_cache.h"
#include "term_cache_source.h"
#include "term_data.h"
#include "term_text_writer.h"

namespace {

namespace fs = std::filesystem;
using Records = std::vector<std::vector<std::string>>;

std::string termText(const Records& records, char separator = '\n') {
    return termdb::termTextOf(records, {}, separator);
}

// A few hundred records of made-up words and phrases, the same on every run: mixed case,
// blanks, hyphens, the odd Windows-1252 letter, and records of very different lengths.
Records generatedRecords() {
    // The sixteen entries match next(16) below; with fewer, the index could run past the end.
    static const char* const syllables[] = {"ba", "ro", "Qui",  "ll", "ar", "bor", "e",  "ti",
                                            "on", "st", "\xE9", "-",  "s",  " ",   "ka", "mu"};
    // A linear congruential generator with a fixed start; the unsigned arithmetic wraps modulo
    // 2^32 by definition, so the sequence is the same on every platform. The result comes from the
    // upper 16 bits because the low bits of such a generator repeat after short periods. The first
    // call gives state 3554416254, whose upper half is 54236; 54236 % 4 is 0, so the first word
    // has one syllable.
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    std::vector<std::string> words;
    for (int i = 0; i < 400; ++i) {
        std::string word;
        const std::uint32_t parts = 1 + next(4);
        for (std::uint32_t p = 0; p < parts; ++p) {
            word += syllables[next(16)];
        }
        // The digit makes every word end in a non-blank, even after a blank syllable; word 13 ends
        // in 6. A word can still begin with a blank, and two words can be equal.
        words.push_back(word + std::to_string(i % 7));
    }
    Records records;
    for (int r = 0; r < 150; ++r) {
        std::vector<std::string> record{words[static_cast<std::size_t>(r)]};
        // Records 0, 25, 50, 75, 100 and 125 get 60 to 71 entries, the others 0 to 11. With 0 the
        // record is its root alone.
        const std::uint32_t entries = next(12) + (r % 25 == 0 ? 60 : 0);
        for (std::uint32_t e = 0; e < entries; ++e) {
            // Drawn from all 400 words, so an entry may repeat or equal the record's own root.
            record.push_back(words[next(400)]);
        }
        records.push_back(record);
    }
    return records;
}

std::string withAnnounced(std::string image, std::uint64_t size) {
    return termdb::withLzmaAnnouncedSize(std::move(image), size);
}

// The cache file of a text, as the program writes it, made from source.
std::string cacheOf(const std::string& text, const termdb::CacheSource& source) {
    termdb::TermData data;
    data.text = text.data();
    data.textLength = static_cast<std::int32_t>(text.size());
    std::string bytes;
    if (termdb::buildTermTables(data)) {
        bytes = termdb::termCacheBytes(data, source);
    }
    termdb::releaseTermData(data);
    return bytes;
}

// Another data file than the term cache target's own (term_cache_source.h): its caches are
// refused as that file's, and reach the searches only once resealed under their own
// identity.
constexpr termdb::CacheSource OTHER_SOURCE{{7, 8, 9, 10, 11}, false, 12};

// An edit of the term cache target's input: the byte at offset, stored.
void appendEdit(std::string& edits, std::uint32_t offset, char byte) {
    for (int i = 0; i < 4; ++i) {
        edits.push_back(static_cast<char>(offset >> (8 * i)));
    }
    edits.push_back(byte);
}

bool write(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps line ends as given; text mode on Windows would turn each \n into \r\n and
    // spoil the seeds that test line ends.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path textDir = fs::path(argv[1]) / "term_text";
    const fs::path fileDir = fs::path(argv[1]) / "lzma_file";
    const fs::path sourceDir = fs::path(argv[1]) / "term_source";
    fs::create_directories(textDir);
    fs::create_directories(fileDir);
    fs::create_directories(sourceDir);

    using namespace std::string_literals;
    const std::string example = termText({{"big", "large", "huge"}, {"large", "big"}});
    const std::string generated = termText(generatedRecords());
    const std::map<std::string, std::string> texts = {
        {"good-example", example},
        {"good-generated", generated},
        {"good-no-terms", ".."},
        {"good-no-records", "big\0large\0.."s},
        {"good-empty-term", termText({{"big", "", "large"}})},
        {"good-root-only", termText({{"big"}, {"large", "big"}})},
        {"good-separator-dot", termText({{"big", "large"}, {"large", "big"}}, '.')},
        {"good-stray-bytes-before-dot", "big\0large\0stray.0 1 -1\n."s},
        {"bad-number-out-of-range", "big\0large\0.0 2 -1\n."s},
        {"bad-no-closing-dot", "big\0large\0.0 1 -1\n"s},
        {"bad-letter-in-record", "big\0large\0.0 x -1\n."s},
    };

    bool ok = true;
    for (const auto& [name, text] : texts) {
        ok = write(textDir / (name + ".txt"), text) && ok;
    }

    // Sources for build: the line ends, blanks, byte order mark and encodings it reads.
    const std::map<std::string, std::string> sources = {
        {"good-crlf", "big,large,huge\r\nlarge,big\r\n"},
        {"good-lf-and-cr", "big,large\nlarge,big\rhuge,big"},
        {"good-blanks", " big , large,\thuge\t\n,,\n"},
        {"good-utf8-bom",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9,bistro\n\xE2\x82\xACuro,money\n"},
        {"good-windows-1252", "caf\xE9,bistro\r\n\x80uro,money\r\n"},
        {"good-repeats", "act,deed,act,action,deed\n"},
        {"bad-dot", "a,b\nc.d,e\n"},
        {"bad-nul", "a,b\0c\n"s},
        {"bad-empty", ""},
        {"bad-commas-only", ",, ,\n"},
    };
    for (const auto& [name, text] : sources) {
        ok = write(sourceDir / (name + ".txt"), text) && ok;
    }

    // MyThes thesauri for build --mythes: both encodings it reads itself, one through iconv,
    // annotations, antonyms, and the malformed files it refuses.
    const fs::path mythesDir = fs::path(argv[1]) / "mythes_source";
    fs::create_directories(mythesDir);
    const std::map<std::string, std::string> thesauri = {
        {"good-utf8",
         "UTF-8\nbig|2\n(adj)|large|huge (similar term)\n(adj)|great|small (antonym)\n"
         "caf\xC3\xA9|1\n(noun)|bistro|caf\xC3\xA9 (generic term)\n"},
        {"good-latin1-crlf", "ISO8859-1\r\ncaf\xE9|1\r\n-|bistro|O.K.\r\n\r\nsolo|0\r\n"},
        {"good-iconv", "ISO-8859-15\n\xA4uro|1\n(n)|money\n"},
        {"good-bom-left-out-entries",
         "\xEF\xBB\xBFUTF-8\n|1\n(n)|x\n.22|1\n(n)|rifle\n\xCE\xB1|1\n(n)|alpha\nok|1\n"
         "(n)|fine\n"},
        {"bad-truncated", "UTF-8\nbig|3\n(adj)|large\n"},
        {"bad-no-count", "UTF-8\nbig\n(adj)|large\n"},
        {"bad-utf8", "UTF-8\nbig|1\n(adj)|caf\xE9\n"},
        {"bad-no-encoding", "big|1\n(adj)|large\n"},
        {"bad-cyrillic", "UTF-8\n\xD0\xB0|1\n(n)|\xD0\xB1\n"},
    };
    for (const auto& [name, text] : thesauri) {
        ok = write(mythesDir / (name + ".dat"), text) && ok;
    }

    // .lzma files: the texts at a fast and at the strongest preset, with and without an end
    // marker, and the header cases the reader treats specially.
    std::map<std::string, std::string> files;
    const auto encode = [&ok](const std::string& text, termdb::LzmaEncodeOptions options) {
        const std::optional<std::string> image = termdb::encodeLzmaAlone(text, options);
        ok = ok && image.has_value();
        return image.value_or(std::string(termdb::LZMA_HEADER_SIZE, '\0'));
    };
    files["good-example"] = encode(example, {.preset = 1});
    files["good-generated-fast"] = encode(generated, {.preset = 0});
    files["good-generated-best"] = encode(generated, {});
    const std::string marked = encode(example, {.preset = 1, .endMarker = true});
    files["good-end-marker"] = marked;
    files["good-end-marker-before-size"] = withAnnounced(marked, example.size() + 100);
    files["good-size-smaller-than-stream"] = withAnnounced(files["good-example"], 7);
    files["good-trailing-bytes"] = files["good-example"] + "trailing bytes";
    files["good-size-zero"] = withAnnounced(files["good-example"], 0);
    files["bad-size-all-ones"] = withAnnounced(files["good-example"], ~std::uint64_t{0});
    files["bad-size-larger-than-stream"] = withAnnounced(files["good-example"], example.size() + 1);
    files["bad-cut-short"] = files["good-generated-fast"].substr(0, 200);
    for (const auto& [name, image] : files) {
        ok = write(fileDir / (name + ".lzma"), image) && ok;
    }

    // For the term cache target: its own thesaurus's cache whole, caches of other texts (of
    // another data file) and the same cut short, and edits of its cache: none, one in the
    // middle of each section, and a cut.
    const fs::path cacheDir = fs::path(argv[1]) / "term_cache";
    fs::create_directories(cacheDir);
    const std::string own = cacheOf(fuzz::termCacheSourceText(), fuzz::TERM_CACHE_SOURCE);
    ok = !own.empty() && write(cacheDir / "good-own.cache", own) && ok;
    for (const char* name : {"good-example", "good-generated", "good-no-records", "good-no-terms",
                             "good-separator-dot", "good-stray-bytes-before-dot"}) {
        const std::string cache = cacheOf(texts.at(name), OTHER_SOURCE);
        ok = !cache.empty() && write(cacheDir / (std::string(name) + ".cache"), cache) && ok;
        ok = write(cacheDir / ("bad-cut-" + std::string(name) + ".cache"),
                   cache.substr(0, cache.size() / 2)) &&
             ok;
    }
    ok = write(cacheDir / "edits-none", "") && ok;
    termdb::CacheSection sections[termdb::CACHE_SECTIONS];
    ok = termdb::cacheSections(own, sections) && ok;
    for (const termdb::CacheSection& section : sections) {
        const auto middle = static_cast<std::uint32_t>(section.offset + section.size / 2);
        std::string edit;
        appendEdit(edit, middle, static_cast<char>(own[middle] ^ 0x5A));
        ok = write(cacheDir / ("edits-" + std::string(section.name)), edit) && ok;
    }
    std::string cut;
    appendEdit(cut, 0, own[0]);
    for (int i = 0; i < 4; ++i) {
        cut.push_back(static_cast<char>((own.size() / 2) >> (8 * i)));
    }
    ok = write(cacheDir / "edits-cut-in-half", cut) && ok;

    if (!ok) {
        std::fprintf(stderr, "%s: could not write every seed\n", argv[0]);
        return 1;
    }
    return 0;
}
