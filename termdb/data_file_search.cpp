/*
 * Decides which term data file to load and words the note shown when none was found. findDataFile
 * builds an ordered list of candidate paths, takes the first that passes its test, and returns
 * list and choice together in a DataFileSearch. placesLookedIn and describeFailedSearch work from
 * that result alone, except that the working directory is asked for again when the text is made,
 * so it should not change in between.
 */
#include "data_file_search.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "regular_file.h"
#include "term_data.h"

#ifdef _WIN32
#include <windows.h>

#include "utf16_text.h"
#endif

namespace termdb {
namespace {

// Whether the file system has an entry of that name. A failed open says so without a
// second platform-specific call: only a missing name (or a missing folder on its way) is
// absence; a file that cannot be read, a folder or a FIFO all exist.
bool exists(const std::string& path) {
    const RegularFile opened = openRegularFile(path.c_str());
    if (opened.file != nullptr) {
        std::fclose(opened.file);
        return true;
    }
    return opened.notRegular || (opened.error != ENOENT && opened.error != ENOTDIR);
}

std::string joined(const std::string& folder, const char* name) {
    if (folder.empty()) {
        return name;
    }
    // back() needs a non-empty string, which the early return above ensures.
    const char last = folder.back();
#ifdef _WIN32
    const bool separated = last == '\\' || last == '/';
    const char* separator = "\\";
#else
    const bool separated = last == '/';
    const char* separator = "/";
#endif
    return separated ? folder + name : folder + separator + name;
}

std::string workingDirectory() {
    std::error_code error;
    // The overload with an error code does not throw when the folder has been removed; joined then
    // shows the bare name.
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error) {
        return "";
    }
    // u8string holds char8_t, so its bytes are copied one by one into a plain string.
    const std::u8string text = here.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string runningProgramFolder() {
#ifdef _WIN32
    // The .exe's own path, in a buffer grown until it fits (paths may exceed MAX_PATH).
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return "";
        }
        // A path that does not fit is cut and the returned length equals the buffer's size, so
        // only a smaller length means the whole path is there. A 300-character path fails at 260
        // and fits at 520.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    path.resize(slash == std::wstring::npos ? 0 : slash);
    return utf16::narrow(path);
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !self.is_absolute()) {
        return "";
    }
    return self.parent_path().string();
#endif
}

std::string installedDataFolder() {
#ifdef _WIN32
    return runningProgramFolder();
#elif defined(QUILLARBOR_INSTALLED_DATA_DIR)
    return QUILLARBOR_INSTALLED_DATA_DIR;
#else
    return "";
#endif
}

DataFileSearch findDataFile(const char* given, const std::string& installedFolder) {
    return findDataFile(given, installedFolder, "");
}

DataFileSearch findDataFile(const char* given, const std::string& installedFolder,
                            const std::string& remembered) {
    DataFileSearch search;
    if (given != nullptr) {
        search.path = given;
        search.given = true;
        // A named file that is missing stays the choice, with found false, and no other place is
        // tried.
        search.found = exists(search.path);
        search.places.push_back(search.path);
        return search;
    }
    search.places.push_back(TERM_DATA_FILE_NAME);
    if (!remembered.empty()) {
        search.places.push_back(remembered);
    }
    if (!installedFolder.empty()) {
        search.places.push_back(joined(installedFolder, TERM_DATA_FILE_NAME));
    }
    for (const std::string& place : search.places) {
        // The plain name is always entry 0, so a non-empty remembered path is entry 1. Comparing
        // addresses rather than text keeps an installed path that reads the same from counting as
        // the remembered one.
        const bool isRemembered = !remembered.empty() && &place == &search.places[1];
        if (isRemembered ? isReadableFile(place.c_str()) : exists(place)) {
            search.path = place;
            search.found = true;
            search.remembered = isRemembered;
            return search;
        }
    }
    search.path = TERM_DATA_FILE_NAME;
    return search;
}

DataFileSearch findDataFile(const char* given) {
    return findDataFile(given, installedDataFolder());
}

std::vector<std::string> placesLookedIn(const DataFileSearch& search) {
    // The plain name is shown with the folder it was looked for in.
    std::vector<std::string> places;
    for (const std::string& place : search.places) {
        // Only the relative name needs its folder: from /home/u it is shown as /home/u/ followed
        // by the name.
        places.push_back(
            place == TERM_DATA_FILE_NAME ? joined(workingDirectory(), TERM_DATA_FILE_NAME) : place);
    }
    return places;
}

std::string describeFailedSearch(const DataFileSearch& search, const char* program) {
    // A file named by the user was not searched for, so there are no places to list.
    if (search.given || search.found) {
        return "";
    }
    std::string note = "\n\nLooked for ";
    note += TERM_DATA_FILE_NAME;
    note += " at:";
    for (const std::string& place : placesLookedIn(search)) {
        note += "\n";
        note += place;
    }
    note += "\nTo read another file, start ";
    note += program;
    note += " --data FILE.";
    return note;
}

}  // namespace termdb
