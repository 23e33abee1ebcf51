/*
 * Builds the shared test thesaurus on first use and returns references to the same objects from
 * then on, valid until the program's static objects are destroyed.
 */
#include "search_records.h"

namespace test_support {

const std::string& longTerm() {
    // One l, 298 times o and then ng: 301 bytes.
    static const std::string term = "l" + std::string(298, 'o') + "ng";
    return term;
}

const std::vector<std::vector<std::string>>& searchRecords() {
    static const std::vector<std::vector<std::string>> list = {
        {"big", "large", "huge", "great"},
        {"large", "big", "huge", "great"},
        {"great", "big", "grand", "large"},
        {"little", "small", "tiny"},
        {"small", "little", "tiny", "wee"},
        {"caf\xE9", "coffee house", "bistro"},  // é in Windows-1252
        {"\x9Cuvre", "work", "opus"},           // œ: a byte only Windows-1252 has
        {"zoo", "menagerie", "animal park", "aviary"},
        {"lengthy", longTerm()},
    };
    return list;
}

}  // namespace test_support
