// The search for the thesauri of a machine, over scratch folder trees that stand for the
// user's folder, the system's MyThes folder, LibreOffice's extensions and the installed data.
#include "thesaurus_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lzma_file_writer.h"
#include "scratch_dir.h"
#include "special_files.h"
#include "term_file.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// A small MyThes thesaurus whose one entry is word, so that files made with different words
// differ in content.
std::string mythesText(const std::string& word) {
    // For "fence" this gives the lines UTF-8, fence|1 and (noun)|fences|more fence. Words of equal
    // byte length give texts of equal size: "Zaun" and "Hag!" both make 36 bytes, which
    // SameSizeOtherContentIsNoCopy needs.
    return "UTF-8\n" + word + "|1\n(noun)|" + word + "s|more " + word + "\n";
}

// A small term data file's bytes whose one record is word.
std::string termFileBytes(const std::string& word) {
    // The same word must give the same bytes on each call, since CopyOfTheDefaultInTheUserFolder
    // makes its copy by encoding "fence" twice.
    const auto image =
        termdb::encodeLzmaAlone(test_support::termText({{word, word + "s"}}), {.preset = 1});
    // A failed encoding gives an empty string, so a row that expects the file to be listed then
    // fails instead of reading a missing value.
    return image.value_or("");
}

// A scratch tree with a folder for each place: user/, mythes/, extensions/ and installed/.
class Scene {
  public:
    // All four folders exist before a row's make function runs, so a row about a missing place has
    // to remove its folder.
    Scene() {
        for (const char* folder : {"user", "mythes", "extensions", "installed"}) {
            fs::create_directories(dir.path() / folder);
        }
    }

    termdb::ThesaurusPlaces places() const {
        // The order of the fields is user, MyThes, extensions, installed, which is also the order
        // the listings are expected in. The middle two are lists, given one folder each here.
        return {path("user"), {path("mythes")}, {path("extensions")}, path("installed")};
    }

    std::string path(const std::string& relative) const {
        return (dir.path() / fs::path(relative)).string();
    }

    // Writes bytes at relative, with the folders on its way.
    std::string write(const std::string& relative, const std::string& bytes) const {
        // The parent folders are made first, so a row can name a deep path such as
        // extensions/dict-es/a/b/th_es_ES_v2.dat in one call. Folders that exist already are left
        // as they are.
        fs::create_directories((dir.path() / fs::path(relative)).parent_path());
        // The result is used as the path of the new file, and the rows of PassedOverTest turn it
        // into their success flag by testing that it is not empty.
        return dir.write(relative, bytes);
    }
    std::string mythes(const std::string& relative, const std::string& word) const {
        return write(relative, mythesText(word));
    }
    std::string termFile(const std::string& relative, const std::string& word) const {
        return write(relative, termFileBytes(word));
    }

    // A symbolic link at relative to target (relative too); false where links cannot be made.
    bool link(const std::string& relative, const std::string& target) const {
        // The calls that make folders and links report through error instead of throwing, so a
        // system that refuses links leads to a skipped test, not a failed one.
        std::error_code error;
        fs::create_directories((dir.path() / fs::path(relative)).parent_path(), error);
        // Some systems tell links to folders from links to files, so the kind follows the target.
        // A missing target counts as no folder and gets a file link, which is how LinkToNothing
        // gets its dangling link.
        if (fs::is_directory(dir.path() / fs::path(target))) {
            fs::create_directory_symlink(path(target), path(relative), error);
        } else {
            fs::create_symlink(path(target), path(relative), error);
        }
        return !error;
    }

    // The listing as "name|code|path" lines, the path relative to the tree with '/' between
    // its parts.
    std::vector<std::string> listed() const {
        std::vector<std::string> lines;
        // The lines keep the order findThesauri returns, so comparing them checks the order as
        // well as the entries.
        for (const termdb::Thesaurus& found : termdb::findThesauri(places())) {
            // The path is made relative by its text alone, without following links. A linked file
            // therefore shows the place it was found in, such as user/th_de_CH_v2.dat, and not its
            // target.
            lines.push_back(found.name + "|" + found.code + "|" +
                            fs::path(found.path).lexically_relative(dir.path()).generic_string());
        }
        return lines;
    }

    // This member is public because makeFifo and makeSocket take the scratch folder itself.
    test_support::ScratchDir dir;
};

struct ListingCase {
    const char* name;
    // The scene is const here because a make function changes the files on disk, not the object.
    std::function<void(const Scene&)> make;
    std::vector<std::string> want;  // Scene::listed's lines
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListingCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const ListingCase& c, std::ostream* out) {
    *out << c.name;
}

class ThesaurusListingTest : public testing::TestWithParam<ListingCase> {};

TEST_P(ThesaurusListingTest, ListsTheThesauriOfEachPlaceInOrder) {
    const Scene scene;
    // Each row gets a fresh tree, so rows cannot see each other's files.
    GetParam().make(scene);
    EXPECT_EQ(scene.listed(), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ThesaurusListingTest,
    testing::Values(
        ListingCase{"UserFolderHoldsTermDataAndMythesFilesByName",
                    [](const Scene& s) {
                        // The files are not written in the order expected back. A plain byte
                        // comparison of the listed names would also put "german" after "Italiano",
                        // as capitals sort before small letters.
                        s.termFile("user/german.lzma", "Zaun");
                        s.termFile("user/fr_FR.lzma", "haie");
                        s.mythes("user/th_it_IT_v2.dat", "siepe");
                        s.write("user/th_it_IT_v2.idx", "UTF-8\n");
                        // The text starts like a MyThes file, with an encoding line and an entry
                        // with a count, so it is the .txt ending that keeps it out.
                        s.write("user/notes.txt", "UTF-8\nword|1\n");
                    },
                    {"Français (France)|fr_FR|user/fr_FR.lzma", "german||user/german.lzma",
                     "Italiano (Italia)|it_IT|user/th_it_IT_v2.dat"}},
        ListingCase{"MythesFolderHoldsDatFilesOnly",
                    [](const Scene& s) {
                        s.mythes("mythes/th_de_DE_v2.dat", "Zaun");
                        s.write("mythes/th_de_DE_v2.idx", "UTF-8\n1\n");
                        // This is sound term data that the user's folder would list; it is left
                        // out because of the place it is in.
                        s.termFile("mythes/english.lzma", "fence");
                    },
                    {"Deutsch (Deutschland)|de_DE|mythes/th_de_DE_v2.dat"}},
        ListingCase{"ExtensionsInDictFoldersAndOneFolderBelow",
                    [](const Scene& s) {
                        s.mythes("extensions/dict-fr/th_fr_FR_v2.dat", "haie");
                        s.mythes("extensions/dict-en/thesaurus/th_en_US_v2.dat", "fence");
                        // This file and the next two must be missed: one lies two folders below
                        // its dict- folder, one is in a folder without the dict- prefix, and one
                        // lies directly in the extensions folder.
                        s.mythes("extensions/dict-es/a/b/th_es_ES_v2.dat", "valla");
                        s.mythes("extensions/wiki-publisher/th_ru_RU.dat", "забор");
                        s.mythes("extensions/th_de_CH_v2.dat", "Hag");
                    },
                    {"English (United States)|en_US|extensions/dict-en/thesaurus/th_en_US_v2.dat",
                     "Français (France)|fr_FR|extensions/dict-fr/th_fr_FR_v2.dat"}},
        ListingCase{"InstalledFolderGivesTheDefaultAlone",
                    [](const Scene& s) {
                        s.termFile("installed/termData.lzma", "fence");
                        // The words differ between the three files, so the other two are left out
                        // by their names and not as copies of the default.
                        s.termFile("installed/other.lzma", "hedge");
                        s.mythes("installed/th_en_US_v2.dat", "wall");
                    },
                    {"Moby Thesaurus II (English)|en|installed/termData.lzma"}},
        ListingCase{"PlacesComeInTheirOrderWhateverTheNames",
                    [](const Scene& s) {
                        // The places are filled from last to first, and sorting the names would
                        // put Moby before Português, so neither the order of writing nor the
                        // alphabet gives the expected list.
                        s.termFile("installed/termData.lzma", "fence");
                        s.mythes("extensions/dict-bg/th_bg_BG_v2.dat", "ограда");
                        s.mythes("mythes/th_pt_BR.dat", "cerca");
                        s.mythes("user/th_uk_UA.dat", "паркан");
                    },
                    {"Українська (Україна)|uk_UA|user/th_uk_UA.dat",
                     "Português (Brasil)|pt_BR|mythes/th_pt_BR.dat",
                     "Български (България)|bg_BG|extensions/dict-bg/th_bg_BG_v2.dat",
                     "Moby Thesaurus II (English)|en|installed/termData.lzma"}},
        ListingCase{"MythesFilesOfOtherEncodingsAndLineEnds",
                    [](const Scene& s) {
                        // This text has a byte order mark, CRLF line ends and an empty line before
                        // the first entry. A hex escape takes in every hex digit after it, so \xBF
                        // ends here only because U is not one.
                        s.write("user/th_da_DK.dat",
                                "\xEF\xBB\xBFUTF-8\r\n\r\nhegn|1\r\n(noun)|gærde\r\n");
                        // Here the encoding has spaces around it, the lines end in a lone CR, and
                        // the first entry has an empty word before its count.
                        s.write("user/th_es_ES.dat", " ISO8859-1 \r|1\r-|valla\r");
                    },
                    {"Dansk (Danmark)|da_DK|user/th_da_DK.dat",
                     "Español (España)|es_ES|user/th_es_ES.dat"}},
        ListingCase{"PlacesThatDoNotExistGiveNothing",
                    [](const Scene& s) {
                        for (const char* folder : {"user", "mythes", "extensions", "installed"}) {
                            // remove deletes a folder only when it is empty, which holds because
                            // nothing has been written into the scene yet.
                            fs::remove(s.path(folder));
                        }
                    },
                    {}},
        ListingCase{"PlaceThatIsAFileGivesNothing",
                    [](const Scene& s) {
                        // The folder has to go first so that a file can take its name.
                        fs::remove(s.path("mythes"));
                        s.mythes("mythes", "Zaun");
                        // The content is the same as in the file called mythes. Listing this one
                        // shows that the bad place does not end the search.
                        s.mythes("user/th_de_AT_v2.dat", "Zaun");
                    },
                    {"Deutsch (Österreich)|de_AT|user/th_de_AT_v2.dat"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Files in the user's folder that are no thesaurus of the kind their name says, beside one
// that is, which is listed alone. A row's make returns false where the system cannot make
// that kind of file.
struct PassedOverCase {
    const char* name;
    std::function<bool(const Scene&)> make;
};

void PrintTo(const PassedOverCase& c, std::ostream* out) {
    *out << c.name;
}

class PassedOverTest : public testing::TestWithParam<PassedOverCase> {};

TEST_P(PassedOverTest, OnlyTheThesaurusIsListed) {
    const Scene scene;
    // The words in the rows differ from "staket", so a bad file that was wrongly accepted would
    // appear as a second entry and not vanish as a copy.
    scene.mythes("user/th_sv_SE.dat", "staket");
    // GTEST_SKIP returns from the test body, so the listing is not checked when the file could not
    // be made.
    if (!GetParam().make(scene)) {
        GTEST_SKIP() << "this system cannot make that kind of file";
    }
    EXPECT_EQ(scene.listed(),
              std::vector<std::string>{"Svenska (Sverige)|sv_SE|user/th_sv_SE.dat"});
}

// The bytes of a term data file with its header changed by change.
std::string changedHeader(const std::function<void(std::string&)>& change) {
    // change edits a complete image in place, so the compressed data behind the header stays as
    // encoded unless change touches it.
    std::string image = termFileBytes("fence");
    change(image);
    return image;
}

// A MyThes file that this process may not read; false where no such file can be had: root
// reads any file whatever its mode, and Windows files have no such mode.
bool makeUnreadable(const Scene& s) {
#ifdef _WIN32
    (void)s;
    return false;
#else
    const std::string path = s.mythes("user/th_fr_FR.dat", "haie");
    fs::permissions(path, fs::perms::none);
    // The file is made and its mode cleared even for root, but the row is then skipped, since root
    // could still read it and it would be listed.
    return geteuid() != 0;
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Files, PassedOverTest,
    testing::Values(
        PassedOverCase{"EmptyDat",
                       [](const Scene& s) { return !s.write("user/a.dat", "").empty(); }},
        PassedOverCase{
            "DatOfProse",
            [](const Scene& s) {
                return !s.write("user/a.dat", "Notes for the trip\nbring a map\n").empty();
            }},
        PassedOverCase{"DatWhoseFirstLineIsNoEncoding",
                       [](const Scene& s) {
                           // The entry would be well formed after an encoding line; here it stands
                           // where the encoding belongs.
                           return !s.write("user/a.dat", "word|1\n(noun)|other\n").empty();
                       }},
        PassedOverCase{"DatWithAnEncodingLineAlone",
                       [](const Scene& s) { return !s.write("user/a.dat", "UTF-8\n").empty(); }},
        PassedOverCase{"DatWhoseFirstEntryHasNoCount",
                       [](const Scene& s) {
                           // The count after the bar must be a number, and "one" is not.
                           return !s.write("user/a.dat", "UTF-8\nword|one\n(noun)|x\n").empty();
                       }},
        PassedOverCase{"DatHoldingTermData",
                       [](const Scene& s) { return !s.termFile("user/a.dat", "fence").empty(); }},
        PassedOverCase{"LzmaHoldingAMythesText",
                       [](const Scene& s) { return !s.mythes("user/a.lzma", "fence").empty(); }},
        PassedOverCase{
            "LzmaShorterThanItsHeader",
            [](const Scene& s) {
                // An .lzma header is 13 bytes long: one of properties, four of dictionary size and
                // eight of uncompressed size. Twelve bytes cut off the last byte of the size.
                return !s.write("user/a.lzma", termFileBytes("fence").substr(0, 12)).empty();
            }},
        PassedOverCase{"LzmaWithBadProperties",
                       [](const Scene& s) {
                           // The properties byte packs three settings as (pb * 5 + lp) * 9 + lc,
                           // with highest values 4, 4 and 8. That makes (4 * 5 + 4) * 9 + 8 = 224
                           // the largest valid byte, and 225 the first invalid one.
                           return !s.write("user/a.lzma",
                                           termdb::withLzmaProps(termFileBytes("fence"), 225))
                                       .empty();
                       }},
        PassedOverCase{"LzmaAnnouncingNoBytes",
                       [](const Scene& s) {
                           return !s.write("user/a.lzma",
                                           termdb::withLzmaAnnouncedSize(termFileBytes("fence"), 0))
                                       .empty();
                       }},
        PassedOverCase{"LzmaWithAnEndMarkerForItsSize",
                       [](const Scene& s) {
                           return !s.write("user/a.lzma", changedHeader([](std::string& image) {
                                               // The eight size bytes start at offset 5, after the
                                               // properties and the dictionary size. All of them
                                               // set to 0xFF means that the size is unknown and an
                                               // end marker closes the data. The length of the
                                               // image does not change.
                                               image.replace(5, 8, 8, '\xFF');
                                           }))
                                       .empty();
                       }},
        PassedOverCase{
            "FolderNamedLikeAThesaurus",
            [](const Scene& s) { return fs::create_directory(s.path("user/th_de.dat")); }},
        PassedOverCase{
            "LinkToNothing",
            [](const Scene& s) { return s.link("user/th_fr_FR.dat", "mythes/missing.dat"); }},
        PassedOverCase{"Fifo",
                       [](const Scene& s) {
                           // Opening a FIFO for plain reading waits until someone writes to it, so
                           // a search that opened this one that way would hang and not just list
                           // it wrongly.
                           return !test_support::makeFifo(s.dir, "user/th_fr_FR.dat").empty();
                       }},
        PassedOverCase{
            "Socket",
            [](const Scene& s) { return !test_support::makeSocket(s.dir, "user/x.lzma").empty(); }},
        PassedOverCase{"UnreadableFile", makeUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// One file reached twice, or two copies of it: listed once, where it comes first.
class DuplicateTest : public testing::TestWithParam<ListingCase> {};

TEST_P(DuplicateTest, FirstPlaceWins) {
    const Scene scene;
    // Each row starts from this file and adds a second way to reach it, a copy of it, or other
    // files beside it.
    scene.mythes("mythes/th_de_DE_v2.dat", "Zaun");
    GetParam().make(scene);
    // GTEST_SKIP inside a make function or linkOrSkip returns only from that function. Without
    // this check the test would go on and compare a listing that lacks the link.
    if (IsSkipped()) {
        return;
    }
    EXPECT_EQ(scene.listed(), GetParam().want);
}

// The make functions link or copy; where links cannot be made, the row has nothing to show.
void linkOrSkip(const Scene& s, const std::string& relative, const std::string& target) {
    // GTEST_SKIP contains a return statement without a value, so it can be used here only because
    // the function returns void.
    if (!s.link(relative, target)) {
        GTEST_SKIP() << "this system cannot make links";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Duplicates, DuplicateTest,
    testing::Values(
        ListingCase{
            "UserLinkToTheSystemFile",
            [](const Scene& s) { linkOrSkip(s, "user/th_de_CH_v2.dat", "mythes/th_de_DE_v2.dat"); },
            {"Deutsch (Schweiz)|de_CH|user/th_de_CH_v2.dat"}},
        ListingCase{"DictionaryFolderLinkedToTheSystemFolder",
                    [](const Scene& s) { linkOrSkip(s, "extensions/dict-de", "mythes"); },
                    {"Deutsch (Deutschland)|de_DE|mythes/th_de_DE_v2.dat"}},
        ListingCase{"DictionaryFileLinkedToTheSystemFile",
                    [](const Scene& s) {
                        linkOrSkip(s, "extensions/dict-de/th_de_DE_v2.dat",
                                   "mythes/th_de_DE_v2.dat");
                    },
                    {"Deutsch (Deutschland)|de_DE|mythes/th_de_DE_v2.dat"}},
        ListingCase{"HardLinkInTheUserFolder",
                    [](const Scene& s) {
                        // A hard link has no target to follow: both names stand for the same file.
                        // The user's folder comes first, so the entry carries that path.
                        std::error_code error;
                        fs::create_hard_link(s.path("mythes/th_de_DE_v2.dat"),
                                             s.path("user/th_de_DE_v2.dat"), error);
                        if (error) {
                            GTEST_SKIP() << "this system cannot make hard links here";
                        }
                    },
                    {"Deutsch (Deutschland)|de_DE|user/th_de_DE_v2.dat"}},
        ListingCase{"CopyInTheExtensions",
                    [](const Scene& s) {
                        s.mythes("extensions/dict-de/th_de_DE_v2.dat", "Zaun");
                        // This copy has another locale in its name and would be listed as Deutsch
                        // (Österreich), so it is dropped for its content and not for its name.
                        s.mythes("extensions/dict-de/de/th_de_AT_v2.dat", "Zaun");
                    },
                    {"Deutsch (Deutschland)|de_DE|mythes/th_de_DE_v2.dat"}},
        ListingCase{"CopyOfTheDefaultInTheUserFolder",
                    [](const Scene& s) {
                        s.termFile("installed/termData.lzma", "fence");
                        // The user's copy comes first, so the default's entry disappears along
                        // with its fixed name and its code en. What remains is "moby", named after
                        // the file and without a code.
                        s.termFile("user/moby.lzma", "fence");
                    },
                    {"moby||user/moby.lzma", "Deutsch (Deutschland)|de_DE|mythes/th_de_DE_v2.dat"}},
        ListingCase{"SameSizeOtherContentIsNoCopy",
                    [](const Scene& s) { s.mythes("extensions/dict-de/th_de_DE_v2.dat", "Hag!"); },
                    {"Deutsch (Deutschland)|de_DE|mythes/th_de_DE_v2.dat",
                     "Deutsch (Deutschland)|de_DE|extensions/dict-de/th_de_DE_v2.dat"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
