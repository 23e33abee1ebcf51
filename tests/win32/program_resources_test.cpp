// The resources bound into Quillarbor.exe by windres, read back from the program file with
// Windows' own resource functions: the icon in its sizes, the strings, the manifest and the
// version block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform.h"
#include "resource_ids.h"
#include "resources.h"
#include "wide_text.h"

#ifndef QUILLARBOR_PROGRAM
#error "QUILLARBOR_PROGRAM must name Quillarbor.exe"
#endif

namespace {

class ProgramResources : public testing::Test {
  protected:
    void SetUp() override {
        // These flags map the program as data: its code is not run and its imports are not loaded,
        // yet the resource functions accept the handle.
        program_ = LoadLibraryExW(toWide(QUILLARBOR_PROGRAM).c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(program_, nullptr) << QUILLARBOR_PROGRAM;
    }
    void TearDown() override { FreeLibrary(program_); }

    // Returns a copy of the resource, or an empty string when it is missing, so callers check the
    // size or search the result before they index into it. The locked data belongs to the loaded
    // module and needs no release of its own.
    std::string bytes(const wchar_t* type, int id) {
        HRSRC found = FindResourceW(program_, MAKEINTRESOURCEW(id), type);
        if (found == nullptr) {
            return {};
        }
        const auto* data = static_cast<const char*>(LockResource(LoadResource(program_, found)));
        return data == nullptr ? std::string() : std::string(data, SizeofResource(program_, found));
    }

    HMODULE program_ = nullptr;
};

TEST_F(ProgramResources, StringsAreTheStringTables) {
    for (const int id : {IDS_ABOUTBOX, IDS_APP_TITLE}) {
        // Zeroed so that a string missing from the program reads as empty and fails the
        // comparison.
        wchar_t text[200] = {};
        LoadStringW(program_, static_cast<UINT>(id), text, 200);
        EXPECT_EQ(std::wstring(text), toWide(FindStringResource(id))) << "string " << id;
    }
}

TEST_F(ProgramResources, IconHasTheSmallAndStandardSizesAndLarger) {
    const std::string group = bytes(RT_GROUP_ICON, IDR_MAINFRAME);
    ASSERT_GE(group.size(), 6u) << "no icon IDR_MAINFRAME";
    // An icon group starts with a 6-byte header whose last two bytes are the number of images, low
    // byte first. The shift binds tighter than the OR, so bytes 3 and 0 give 3.
    const int count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5])
                                                                 << 8;
    bool sizes[257] = {};
    // Each image has a 14-byte entry after the header. The second condition stops before an entry
    // that would run past the data: three entries need 6 + 14 * 3 = 48 bytes.
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(group.size()); ++i) {
        const int width = static_cast<unsigned char>(group[6 + 14 * i]);
        // The width is a single byte in which 0 stands for 256, hence the 257 places in sizes.
        sizes[width == 0 ? 256 : width] = true;
    }
    EXPECT_TRUE(sizes[16]);
    EXPECT_TRUE(sizes[32]);
    EXPECT_TRUE(sizes[48]);
    // The group only lists the images; loading one shows that an entry leads to a usable icon.
    EXPECT_NE(LoadImageW(program_, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0),
              nullptr);
}

TEST_F(ProgramResources, ManifestAsksForCommonControls6AndPerMonitorDpi) {
    // 1 is the identifier under which Windows looks for a program's own manifest.
    const std::string manifest = bytes(RT_MANIFEST, 1);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
}

TEST_F(ProgramResources, VersionBlockIsTheProjectsVersion) {
    const std::string version = bytes(RT_VERSION, 1);
    const DWORD signature = 0xFEEF04BD;
    // The fixed part of the version block follows a text key and padding, so it is found by its
    // signature, taken in the byte order it has in memory.
    const std::size_t at = version.find(std::string(reinterpret_cast<const char*>(&signature), 4));
    ASSERT_NE(at, std::string::npos) << "no VS_FIXEDFILEINFO";
    VS_FIXEDFILEINFO info{};
    ASSERT_LE(at + sizeof info, version.size());
    // Copied out because the position found in the string need not be aligned for the structure.
    std::memcpy(&info, version.data() + at, sizeof info);
    EXPECT_EQ(HIWORD(info.dwFileVersionMS), 3u);
    EXPECT_EQ(LOWORD(info.dwFileVersionMS), 2u);
    EXPECT_EQ(HIWORD(info.dwFileVersionLS), 1u);
    EXPECT_EQ(LOWORD(info.dwFileVersionLS), 0u);
    EXPECT_EQ(info.dwProductVersionMS, info.dwFileVersionMS);
}

}  // namespace
