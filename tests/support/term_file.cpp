/*
 * Builds compressed term data files from plain text and loads them back through termdb's own
 * loader, so a test can go from records to loaded data in two calls, termText and then loadText.
 */
#include "term_file.h"

#include <cstdlib>

#include "lzma_file_writer.h"
#include "term_text_writer.h"

namespace test_support {

std::string termText(const std::vector<std::vector<std::string>>& records,
                     const std::vector<std::string>& extraTerms) {
    return termdb::termTextOf(records, extraTerms);
}

std::string writeTermFile(const ScratchDir& dir, std::string_view text, std::string_view name) {
    const auto image = termdb::encodeLzmaAlone(text, {.preset = 1});
    if (!image) {
        std::abort();
    }
    return dir.write(name, *image);
}

TermDataPtr loadText(std::string_view text, std::string* failure) {
    // The folder and its file are deleted when this function returns, so the returned data
    // outlives the file it came from.
    const ScratchDir dir;
    const std::string path = writeTermFile(dir, text);
    TermDataPtr data(new termdb::TermData{});
    if (!termdb::loadTermDataFrom(*data, path.c_str())) {
        if (failure != nullptr) {
            *failure = data->errorText;
        }
        return nullptr;
    }
    return data;
}

}  // namespace test_support
