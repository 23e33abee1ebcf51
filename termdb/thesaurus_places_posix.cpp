// Where the thesauri of a Linux machine are (see thesaurus_search.h).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "data_file_search.h"
#include "thesaurus_search.h"

namespace termdb {
namespace {

std::string userFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/quillarbor";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return {};
    }
    return std::string(home) + "/.local/share/quillarbor";
}

// LibreOffice's own packages install under /usr/lib/libreoffice, the ones from its site
// under /opt/libreoffice<version>, several of which may be there side by side.
std::vector<std::string> extensionFolders() {
    std::vector<std::string> folders{"/usr/lib/libreoffice/share/extensions"};
    std::vector<std::string> installs;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/opt", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().native();
        if (name.starts_with("libreoffice")) {
            installs.push_back("/opt/" + name + "/share/extensions");
        }
    }
    std::sort(installs.begin(), installs.end());
    folders.insert(folders.end(), installs.begin(), installs.end());
    return folders;
}

}  // namespace

ThesaurusPlaces thesaurusPlaces() {
    return {userFolder(), {"/usr/share/mythes"}, extensionFolders(), installedDataFolder()};
}

}  // namespace termdb
