// Finding the thesauri on this machine: the user's own term data and MyThes files, the
// system's MyThes thesauri, LibreOffice's bundled ones and the installed default.
#pragma once

#include <string>
#include <vector>

namespace termdb {

// The places looked in, in this order. Paths are UTF-8 on Windows, the file system's bytes
// elsewhere; an empty one is not looked in.
struct ThesaurusPlaces {
    std::string userFolder;                     // the user's .lzma and .dat files
    std::vector<std::string> mythesFolders;     // .dat files (/usr/share/mythes)
    std::vector<std::string> extensionFolders;  // LibreOffice's share/extensions: .dat files
                                                // in its dict-* folders or one folder below
    std::string installedFolder;                // termData.lzma there
};

// The places of this machine and user: $XDG_DATA_HOME/quillarbor when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/quillarbor (on Windows %APPDATA%\Quillarbor);
// /usr/share/mythes; LibreOffice's share/extensions under /usr/lib/libreoffice and each
// /opt/libreoffice* (on Windows under %ProgramFiles% and %ProgramFiles(x86)%); and
// installedDataFolder().
ThesaurusPlaces thesaurusPlaces();

enum class ThesaurusFormat {
    TermData,  // the program's own .lzma file
    Mythes,    // a MyThes .dat file, for build --mythes
};

struct Thesaurus {
    std::string name;  // the display name, UTF-8 (thesaurus_names.h)
    std::string code;  // its locale code ("de_DE", "en"); empty when it has none
    std::string path;  // as the places give it, joined with the file's name
    ThesaurusFormat format = ThesaurusFormat::TermData;
};

// The thesauri in places, in their order and each folder's files by name. Only regular files
// (links followed) that open for reading and whose content is of their kind are listed: a
// .dat file that begins as a MyThes file does, a .lzma file with a term data file's header;
// the rest, and places that do not exist, are passed over without a word. A file reached
// twice (a link, a folder linked to another) or a copy of one listed before (the same size
// and content hash) is listed once, where it comes first.
std::vector<Thesaurus> findThesauri(const ThesaurusPlaces& places);

}  // namespace termdb
