// The user's settings on a POSIX desktop: one file, settings, in the application's folder of
// the user's configuration ($XDG_CONFIG_HOME, else ~/.config), one "name=value" line each,
// the name in lower case. The file is read leniently (a line that is no setting is passed
// over, and kept when the file is written again) and replaced whole, never written in place.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "backend.h"
#include "file_replacement.h"
#include "regular_file.h"

namespace {

// Settings are a few lines; a bigger file is not ours to read.
constexpr std::int64_t SETTINGS_SIZE_MAX = std::int64_t{64} * 1024;

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    });
    return lower;
}

// The folder, empty when neither variable names an absolute path.
std::string settingsFolder(const char* application) {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    return base + "/" + lowerCase(application);
}

std::vector<std::string> settingsLines(const std::string& file) {
    std::vector<std::string> lines;
    const termdb::RegularFile opened = termdb::openRegularFile(file.c_str());
    if (opened.file == nullptr) {
        return lines;
    }
    const std::unique_ptr<std::FILE, termdb::FileCloser> closer(opened.file);
    std::string text;
    if (termdb::readWholeFile(opened.file, opened.size, SETTINGS_SIZE_MAX, text) != 0) {
        return lines;
    }
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

// The line's value when it sets key.
bool valueOf(std::string_view line, std::string_view key, std::string& value) {
    if (line.size() <= key.size() || line[key.size()] != '=' || !line.starts_with(key)) {
        return false;
    }
    value = line.substr(key.size() + 1);
    return true;
}

}  // namespace

bool backend::readProfileString(const char* application, const char* name, std::string& value) {
    const std::string folder = settingsFolder(application);
    if (folder.empty()) {
        return false;
    }
    const std::string key = lowerCase(name);
    bool found = false;
    // The last line that sets the name counts, as a person editing the file would expect.
    for (const std::string& line : settingsLines(folder + "/settings")) {
        found = valueOf(line, key, value) || found;
    }
    return found;
}

bool backend::writeProfileString(const char* application, const char* name,
                                 const std::string& value) {
    const std::string folder = settingsFolder(application);
    const std::string key = lowerCase(name);
    // A line break or a NUL would end the value early: such a value cannot be stored.
    if (folder.empty() || value.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos ||
        key.empty() || key.find_first_of("=\n\r") != std::string::npos) {
        return false;
    }
    std::error_code error;
    if (std::filesystem::create_directories(folder, error)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    const std::string file = folder + "/settings";
    const std::string setting = key + "=" + value + "\n";
    std::string text;
    bool replaced = false;
    std::string old;
    for (const std::string& line : settingsLines(file)) {
        if (!valueOf(line, key, old)) {
            text.append(line).push_back('\n');
        } else if (!replaced) {
            text += setting;
            replaced = true;
        }
    }
    if (!replaced) {
        text += setting;
    }
    termdb::ReplacementOptions options;
    options.durable = true;
    termdb::FileReplacement replacement(file, options);
    return replacement.write({text.data(), text.size()}) && replacement.commit();
}
