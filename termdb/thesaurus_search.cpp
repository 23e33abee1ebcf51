#include "thesaurus_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "content_hash.h"
#include "data_kind.h"
#include "file_identity.h"
#include "regular_file.h"
#include "term_data.h"
#include "thesaurus_names.h"

#ifdef _WIN32
#include "utf16_text.h"
#endif

namespace termdb {
namespace {

namespace fs = std::filesystem;

using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The places' paths as std::filesystem takes and gives them: on Windows UTF-8 converted by
// the program's own conversion, which refuses what is no UTF-8 and throws nothing.
fs::path toPath(const std::string& text) {
#ifdef _WIN32
    std::wstring wide;
    return utf16::widen(text, wide) ? fs::path(wide) : fs::path();
#else
    return {text};
#endif
}

std::string fromPath(const fs::path& path) {
#ifdef _WIN32
    return utf16::narrow(path.native());
#else
    return path.native();
#endif
}

std::string joined(const std::string& folder, const std::string& name) {
    return fromPath(toPath(folder) / toPath(name));
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(toPath(path), error);
}

// The names in folder, sorted; none when it does not exist or cannot be read.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) {
        return names;
    }
    std::error_code error;
    for (fs::directory_iterator entry(toPath(folder), error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        names.push_back(fromPath(entry->path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether name ends in extension (".dat"), in any case of its ASCII letters.
bool hasExtension(std::string_view name, std::string_view extension) {
    if (name.size() <= extension.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// The content hash of the whole file, read from its start; none when a read fails.
std::optional<std::uint64_t> hashOf(std::FILE* file) {
    std::rewind(file);
    return contentHashOfRest(file);
}

// Whether the file's first bytes are those of its kind.
bool isOfItsKind(std::FILE* file, std::int64_t size, ThesaurusFormat format) {
    return dataKindOf(file, size) ==
           (format == ThesaurusFormat::Mythes ? DataKind::mythes : DataKind::termFile);
}

// The thesauri found so far, with what tells a later file that it is one of them.
class ThesaurusList {
  public:
    // Adds the file at path when it is a thesaurus of that format and none of those listed.
    void consider(const std::string& path, ThesaurusFormat format, const ThesaurusName& name) {
        const RegularFile opened = openRegularFile(path.c_str());
        const OpenFile file(opened.file);
        if (!file) {
            return;
        }
        Listed candidate{{name.name, name.code, path, format}, {}, false, opened.size, {}};
        candidate.identified = identifyFile(file.get(), candidate.identity);
        if (std::any_of(listed_.begin(), listed_.end(), [&](const Listed& other) {
                return candidate.identified && other.identified &&
                       other.identity.device == candidate.identity.device &&
                       other.identity.inode == candidate.identity.inode;
            })) {
            return;
        }
        if (!isOfItsKind(file.get(), opened.size, format)) {
            return;
        }
        for (Listed& other : listed_) {
            if (other.size != candidate.size) {
                continue;
            }
            if (!candidate.hash) {
                candidate.hash = hashOf(file.get());
            }
            if (candidate.hash && candidate.hash == hashOfListed(other)) {
                return;
            }
        }
        listed_.push_back(std::move(candidate));
    }

    std::vector<Thesaurus> thesauri() const {
        std::vector<Thesaurus> found;
        found.reserve(listed_.size());
        for (const Listed& entry : listed_) {
            found.push_back(entry.thesaurus);
        }
        return found;
    }

  private:
    struct Listed {
        Thesaurus thesaurus;
        FileIdentity identity;
        bool identified;
        std::int64_t size;
        std::optional<std::uint64_t> hash;  // taken only once another file has its size
    };

    static std::optional<std::uint64_t> hashOfListed(Listed& entry) {
        if (!entry.hash) {
            const RegularFile opened = openRegularFile(entry.thesaurus.path.c_str());
            const OpenFile file(opened.file);
            if (file) {
                entry.hash = hashOf(file.get());
            }
        }
        return entry.hash;
    }

    std::vector<Listed> listed_;
};

void considerMythesFiles(ThesaurusList& list, const std::string& folder) {
    for (const std::string& name : namesIn(folder)) {
        if (hasExtension(name, ".dat")) {
            list.consider(joined(folder, name), ThesaurusFormat::Mythes, mythesName(name));
        }
    }
}

}  // namespace

std::vector<Thesaurus> findThesauri(const ThesaurusPlaces& places) {
    ThesaurusList list;
    for (const std::string& name : namesIn(places.userFolder)) {
        const std::string path = joined(places.userFolder, name);
        if (hasExtension(name, ".lzma")) {
            list.consider(path, ThesaurusFormat::TermData, termDataName(name));
        } else if (hasExtension(name, ".dat")) {
            list.consider(path, ThesaurusFormat::Mythes, mythesName(name));
        }
    }
    for (const std::string& folder : places.mythesFolders) {
        considerMythesFiles(list, folder);
    }
    // LibreOffice keeps each dictionary in a folder dict-<language>, its thesaurus in it or
    // in a folder of its own there.
    for (const std::string& extensions : places.extensionFolders) {
        for (const std::string& name : namesIn(extensions)) {
            const std::string dictionary = joined(extensions, name);
            if (!name.starts_with("dict-") || !isFolder(dictionary)) {
                continue;
            }
            considerMythesFiles(list, dictionary);
            for (const std::string& inner : namesIn(dictionary)) {
                const std::string folder = joined(dictionary, inner);
                if (isFolder(folder)) {
                    considerMythesFiles(list, folder);
                }
            }
        }
    }
    if (!places.installedFolder.empty()) {
        list.consider(joined(places.installedFolder, TERM_DATA_FILE_NAME),
                      ThesaurusFormat::TermData, installedThesaurusName());
    }
    return list.thesauri();
}

}  // namespace termdb
