// Fuzz target: arbitrary bytes as a thesaurus source for build, converted in both encodings.
// A converted text must load with the program's own table builder and give back exactly the
// records of the conversion: build must never write a file that the program then refuses.
//
// The source sits in a heap block of exactly its size, so any read past it is caught.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "term_data.h"
#include "term_source.h"

namespace {

using fuzz::check;

// Reused by every run; its tables are freed after each.
termdb::TermData data;

// No term begins or ends with a blank, holds a line end, a '.' or a NUL.
void checkTerms() {
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        const std::string_view term = data.terms[k];
        check(!term.empty());
        check(term.front() != ' ' && term.front() != '\t');
        check(term.back() != ' ' && term.back() != '\t');
        check(term.find_first_of("\r\n.") == std::string_view::npos);
    }
}

void convertAndLoad(std::string_view source, termdb::SourceEncoding encoding) {
    const termdb::TermSource converted =
        termdb::convertTermSource(source, "fuzz", {.encoding = encoding});
    if (!converted.ok()) {
        check(converted.text.empty() && !converted.error.empty());
        return;
    }
    check(converted.recordCount > 0);
    const std::unique_ptr<char[]> text(new char[converted.text.size()]);
    std::memcpy(text.get(), converted.text.data(), converted.text.size());
    data.text = text.get();
    data.textLength = static_cast<std::int32_t>(converted.text.size());
    check(termdb::buildTermTables(data));
    check(data.termCount == converted.termCount);
    check(data.recordCount == converted.recordCount);
    checkTerms();
    termdb::releaseTermData(data);  // the tables; the text is ours
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const fuzz::ExactBlock copy = fuzz::copyExactly(bytes, size);
    const std::string_view source(copy.get(), size);
    convertAndLoad(source, termdb::SourceEncoding::Cp1252);
    convertAndLoad(source, termdb::SourceEncoding::Utf8);
    return 0;
}
