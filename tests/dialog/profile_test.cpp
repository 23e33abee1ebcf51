// The user's settings (CWinApp::GetProfileString and WriteProfileString) on the real store:
// the registry on Windows, the settings file elsewhere. The session gives the tests a
// registry of their own, and each test here a configuration folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "scoped_env.h"
#include "scratch_dir.h"
#include "toolkit/win_app.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a store of its own: a scratch configuration folder and a profile name that no
// other test in this run uses. The tests themselves delete no entries, so where the store does not
// follow XDG_CONFIG_HOME it is the name that keeps them apart.
class Profile : public testing::Test {
  protected:
    void SetUp() override {
        configHome_.emplace("XDG_CONFIG_HOME", configHome.path().string());
        // Static because googletest builds a new fixture object for each test, where a member
        // would restart at 0. The first test gets "Quillarbor Profile Test 1", the next one 2.
        static int tests = 0;
        name_ = "Quillarbor Profile Test " + std::to_string(++tests);
        app.m_pszProfileName = name_.c_str();
    }

    test_support::ScratchDir configHome;
    CWinApp app{"Quillarbor"};

  private:
    // Declared after configHome, so it is destroyed first: the override ends while the folder it
    // names still exists.
    std::optional<test_support::ScopedEnv> configHome_;
    std::string name_;
};

TEST_F(Profile, NothingStoredGivesTheDefault) {
    EXPECT_EQ(app.GetProfileString("Thesaurus", "fallback"), "fallback");
    EXPECT_EQ(app.GetProfileString("Thesaurus"), "");
}

struct ValueCase {
    const char* name;
    std::string value;
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

// "Empty" tells a stored empty value from a missing one: it must read back as "", not as the
// fallback. "EqualsSignInside" needs a name to end at the first equals sign only.
const ValueCase VALUES[] = {
    {"PlainPath", "/usr/share/mythes/th_de_DE_v2.dat"},
    {"BlanksAndBackslashes", "C:\\Users\\Jo Doe\\AppData\\Roaming\\Quillarbor\\my words.lzma"},
    {"NonAsciiUtf8", "/home/j\xC3\xBCrgen/th_\xD1\x80\xD1\x83.dat"},
    {"EqualsSignInside", "/tmp/a=b.lzma"},
    {"Empty", ""},
};

class ProfileValue : public Profile, public testing::WithParamInterface<ValueCase> {};

TEST_P(ProfileValue, ReadsBackAsWritten) {
    // Written first so that the value under test has to replace an entry, not just create one.
    ASSERT_TRUE(app.WriteProfileString("Thesaurus", "first"));
    ASSERT_TRUE(app.WriteProfileString("Thesaurus", GetParam().value));
    EXPECT_EQ(app.GetProfileString("Thesaurus", "fallback"), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileValue, testing::ValuesIn(VALUES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profile, EntriesAreKeptApart) {
    ASSERT_TRUE(app.WriteProfileString("Thesaurus", "one"));
    ASSERT_TRUE(app.WriteProfileString("Other", "two"));
    ASSERT_TRUE(app.WriteProfileString("Thesaurus", "three"));
    EXPECT_EQ(app.GetProfileString("Thesaurus"), "three");
    EXPECT_EQ(app.GetProfileString("Other"), "two");
}

#ifndef _WIN32
// The settings file itself, which only this platform has.
class SettingsFile : public Profile {
  protected:
    // Depends on the profile name set in SetUp: "Quillarbor Profile Test 7" gives the folder
    // "quillarbor profile test 7", blanks kept.
    fs::path file() const { return configHome.path() / folderName() / "settings"; }
    std::string folderName() const {
        std::string folder = app.m_pszProfileName;
        for (char& c : folder) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return folder;
    }
    // For use before the application has written anything: copy_file throws when the settings file
    // already exists.
    void writeSettings(const std::string& text) const {
        fs::create_directories(file().parent_path());
        const test_support::ScratchDir made;
        fs::copy_file(made.write("settings", text), file());
    }
};

TEST_F(SettingsFile, IsOneLineInTheUsersConfigurationFolder) {
    ASSERT_TRUE(app.WriteProfileString("Thesaurus", "/data/th_fr_FR_v2.dat"));
    EXPECT_EQ(test_support::readFile(file()), "thesaurus=/data/th_fr_FR_v2.dat\n");
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsFile, OtherLinesAreReadPastAndKept) {
    // The write changes only the matching line in its place, but normalises the rest: the "\r" and
    // the empty line go. "thesaurusx" shows that a name must match whole, not by its beginning.
    writeSettings("# notes\nno equals sign\r\nwidth=3\nthesaurus=/old.lzma\n\nthesaurusx=1\n");
    EXPECT_EQ(app.GetProfileString("Thesaurus"), "/old.lzma");
    ASSERT_TRUE(app.WriteProfileString("Thesaurus", "/new.lzma"));
    EXPECT_EQ(test_support::readFile(file()),
              "# notes\nno equals sign\nwidth=3\nthesaurus=/new.lzma\nthesaurusx=1\n");
}

TEST_F(SettingsFile, AValueWithALineBreakIsRefusedAndChangesNothing) {
    ASSERT_TRUE(app.WriteProfileString("Thesaurus", "/kept.lzma"));
    // Stored as it is, this value would add a second line that reads as a setting of its own.
    EXPECT_FALSE(app.WriteProfileString("Thesaurus", "/a\nthesaurus=/b.lzma"));
    EXPECT_EQ(app.GetProfileString("Thesaurus"), "/kept.lzma");
    EXPECT_EQ(test_support::readFile(file()), "thesaurus=/kept.lzma\n");
}

TEST_F(SettingsFile, ASettingsNameThatIsNoFileIsNoSetting) {
    // Puts a folder where the settings file belongs, so reading gives the default and writing
    // reports failure.
    fs::create_directories(file());
    EXPECT_EQ(app.GetProfileString("Thesaurus", "fallback"), "fallback");
    EXPECT_FALSE(app.WriteProfileString("Thesaurus", "/x.lzma"));
}

TEST_F(SettingsFile, ARelativeConfigHomeFallsBackToTheHomeFolder) {
    const test_support::ScratchDir home;
    // HOME is redirected too, since the fallback would otherwise write into the real home folder.
    const test_support::ScopedEnv homeEnv("HOME", home.path().string());
    const test_support::ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
    ASSERT_TRUE(app.WriteProfileString("Thesaurus", "/y.lzma"));
    EXPECT_TRUE(fs::is_regular_file(home.path() / ".config" / folderName() / "settings"));
    EXPECT_FALSE(fs::exists("relative"));
}
#endif

}  // namespace
