// Where the thesauri of a Windows machine are (see thesaurus_search.h): the environment is
// read through the wide API, whose values hold any profile or install path.
#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "data_file_search.h"
#include "thesaurus_search.h"
#include "utf16_text.h"

namespace termdb {
namespace {

// The folder that variable names, followed by below; empty when it is not set to an
// absolute path (a relative one would name a folder below the working directory).
std::string under(const wchar_t* variable, const wchar_t* below) {
    const wchar_t* value = _wgetenv(variable);
    if (value == nullptr || !std::filesystem::path(value).is_absolute()) {
        return {};
    }
    std::wstring folder = value;
    if (folder.back() != L'\\' && folder.back() != L'/') {
        folder += L'\\';
    }
    return utf16::narrow(folder + below);
}

}  // namespace

ThesaurusPlaces thesaurusPlaces() {
    ThesaurusPlaces places;
    places.userFolder = under(L"APPDATA", L"Quillarbor");
    for (const wchar_t* programs : {L"ProgramFiles", L"ProgramFiles(x86)"}) {
        std::string folder = under(programs, L"LibreOffice\\share\\extensions");
        if (!folder.empty()) {
            places.extensionFolders.push_back(std::move(folder));
        }
    }
    places.installedFolder = installedDataFolder();
    return places;
}

}  // namespace termdb
