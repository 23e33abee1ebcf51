// The string table.
#include <array>
#include <utility>

#include "resource_ids.h"
#include "toolkit/resources.h"

namespace {

constexpr std::array<std::pair<int, const char*>, 2> STRINGS = {{
    {IDS_APP_TITLE, "Quillarbor"},
    {IDS_ABOUTBOX, "&About Quillarbor..."},
}};

}  // namespace

// Compares ids in table order, so the first of two equal ids would win; an id not listed gives
// null.
const char* FindStringResource(int id) {
    for (const auto& [key, text] : STRINGS) {
        if (key == id) {
            return text;
        }
    }
    return nullptr;
}
