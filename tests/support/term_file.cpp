#include "term_file.h"

#include <cstdlib>
#include <map>

#include "lzma_encode.h"

namespace test_support {

std::string termText(const std::vector<std::vector<std::string>>& records,
                     const std::vector<std::string>& extraTerms) {
    std::map<std::string, int> numbers;
    std::string termSection;
    std::string recordSection;
    for (const auto& record : records) {
        for (const auto& term : record) {
            auto [it, inserted] = numbers.try_emplace(term, static_cast<int>(numbers.size()));
            if (inserted) {
                termSection += term;
                termSection += '\0';
            }
            recordSection += std::to_string(it->second) + ' ';
        }
        recordSection += "-1\n";
    }
    for (const auto& term : extraTerms) {
        termSection += term;
        termSection += '\0';
    }
    return termSection + '.' + recordSection + '.';
}

std::string writeTermFile(const ScratchDir& dir, std::string_view text, std::string_view name) {
    const auto image = quillarbor_cli::encodeLzmaAlone(text, {.preset = 1, .extreme = false});
    if (!image) {
        std::abort();
    }
    return dir.write(name, *image);
}

TermDataPtr loadText(std::string_view text, std::string* failure) {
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
