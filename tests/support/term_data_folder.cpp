/*
 * Writes the records to a scratch folder and works from there; the destructor steps back out
 * before dir_, destroyed after its body, removes the folder.
 */
#include "term_data_folder.h"

#include "term_file.h"

namespace test_support {

TermDataFolder::TermDataFolder(const std::vector<std::vector<std::string>>& records)
    : previous_(std::filesystem::current_path()) {
    writeTermFile(dir_, termText(records));
    std::filesystem::current_path(dir_.path());
}

TermDataFolder::~TermDataFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace test_support
