// Fuzz target: arbitrary bytes as a MyThes thesaurus for build --mythes. A converted text
// must load with the program's own table builder and give back exactly the counts of the
// conversion; a refusal must carry a message and no text.
//
// The source sits in a heap block of exactly its size, so any read past it is caught.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "mythes_source.h"
#include "term_data.h"

namespace {

using fuzz::check;

// Reused by every run; its tables are freed after each.
termdb::TermData data;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const fuzz::ExactBlock copy = fuzz::copyExactly(bytes, size);
    const termdb::MythesSource result =
        termdb::convertMythesSource(std::string_view(copy.get(), size), "fuzz");
    const termdb::TermSource& converted = result.converted;
    if (!converted.ok()) {
        check(converted.text.empty() && !converted.error.empty());
        return 0;
    }
    check(converted.recordCount > 0);
    const fuzz::ExactBlock text = fuzz::copyExactly(converted.text.data(), converted.text.size());
    data.text = text.get();
    data.textLength = static_cast<std::int32_t>(converted.text.size());
    check(termdb::buildTermTables(data));
    check(data.termCount == converted.termCount);
    check(data.recordCount == converted.recordCount);
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        const std::string_view term = data.terms[k];
        check(!term.empty() && term.find_first_of("\r\n.|") == std::string_view::npos);
    }
    termdb::releaseTermData(data);  // the tables; the text is ours
    return 0;
}
