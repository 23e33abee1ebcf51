// The resources bound into Quillarbor.exe and quillarbor-cli.exe by windres, read back from the
// program files with Windows' own resource and version functions: the icon in its sizes, the
// window's strings, the manifest and the version block with each program's own names.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform.h"
#include "resource_ids.h"
#include "resources.h"
#include "wide_text.h"

#ifndef QUILLARBOR_PROGRAM
#error "QUILLARBOR_PROGRAM must name Quillarbor.exe"
#endif
#ifndef QUILLARBOR_CLI_PROGRAM
#error "QUILLARBOR_CLI_PROGRAM must name quillarbor-cli.exe"
#endif

namespace {

struct Program {
    const char* name;  // the row's name
    const char* path;
    const wchar_t* fileName;
    const wchar_t* internalName;
    const wchar_t* description;
    bool window;  // the window program: common controls 6 and per-monitor DPI
};

const Program kPrograms[] = {
    {"Window", QUILLARBOR_PROGRAM, L"Quillarbor.exe", L"Quillarbor", L"Offline desktop thesaurus",
     true},
    {"CommandLine", QUILLARBOR_CLI_PROGRAM, L"quillarbor-cli.exe", L"quillarbor-cli",
     L"Quillarbor command-line companion", false},
};

// The row's name in a test's name and messages.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

// A program file loaded as data: its resources, not its code.
class LoadedProgram {
  public:
    explicit LoadedProgram(const char* path)
        : module_(LoadLibraryExW(toWide(path).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~LoadedProgram() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    LoadedProgram(const LoadedProgram&) = delete;
    LoadedProgram& operator=(const LoadedProgram&) = delete;

    HMODULE module() const { return module_; }

    // The bytes of resource id of type, empty when there is none.
    std::string bytes(const wchar_t* type, int id) const {
        HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
        if (found == nullptr) {
            return {};
        }
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return data == nullptr ? std::string() : std::string(data, SizeofResource(module_, found));
    }

  private:
    HMODULE module_;
};

// The file's version block as GetFileVersionInfoW reads it; empty when it has none.
std::vector<char> versionBlock(const char* path) {
    const std::wstring wide = toWide(path);
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), nullptr);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoW(wide.c_str(), 0, size, block.data())) {
        return {};
    }
    return block;
}

// One string of the block's US English, Windows-1252 table; "(none)" when it has none.
std::wstring versionString(std::vector<char>& block, const wchar_t* name) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) {
        return L"(none)";
    }
    return std::wstring(static_cast<const wchar_t*>(value));
}

class ProgramResources : public testing::TestWithParam<Program> {
  protected:
    void SetUp() override { ASSERT_NE(program_.module(), nullptr) << GetParam().path; }

    LoadedProgram program_{GetParam().path};
};

TEST_P(ProgramResources, IconHasTheSmallAndStandardSizesAndLarger) {
    const std::string group = program_.bytes(RT_GROUP_ICON, IDR_MAINFRAME);
    ASSERT_GE(group.size(), 6u) << "no icon IDR_MAINFRAME";
    const int count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5])
                                                                 << 8;
    bool sizes[257] = {};
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(group.size()); ++i) {
        const int width = static_cast<unsigned char>(group[6 + 14 * i]);
        sizes[width == 0 ? 256 : width] = true;
    }
    EXPECT_TRUE(sizes[16]);
    EXPECT_TRUE(sizes[32]);
    EXPECT_TRUE(sizes[48]);
    EXPECT_NE(LoadImageW(program_.module(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0),
              nullptr);
}

TEST_P(ProgramResources, ManifestAsksForUtf8AndLongPaths) {
    const std::string manifest = program_.bytes(RT_MANIFEST, 1);
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("processorArchitecture=\"amd64\""), std::string::npos) << manifest;
    // Common controls 6 and DPI awareness are the window's; a console program draws nothing.
    const bool controls = manifest.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
                          manifest.find("version=\"6.0.0.0\"") != std::string::npos;
    EXPECT_EQ(controls, GetParam().window) << manifest;
    EXPECT_EQ(manifest.find("PerMonitorV2") != std::string::npos, GetParam().window) << manifest;
}

TEST_P(ProgramResources, VersionBlockIsTheProjectsVersion) {
    std::vector<char> block = versionBlock(GetParam().path);
    ASSERT_FALSE(block.empty()) << "no version block";
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length));
    ASSERT_GE(length, sizeof *info);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(HIWORD(info->dwFileVersionMS), 3u);
    EXPECT_EQ(LOWORD(info->dwFileVersionMS), 2u);
    EXPECT_EQ(HIWORD(info->dwFileVersionLS), 1u);
    EXPECT_EQ(LOWORD(info->dwFileVersionLS), 0u);
    EXPECT_EQ(info->dwProductVersionMS, info->dwFileVersionMS);
    EXPECT_EQ(info->dwProductVersionLS, info->dwFileVersionLS);
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_P(ProgramResources, VersionBlockNamesTheProgram) {
    std::vector<char> block = versionBlock(GetParam().path);
    ASSERT_FALSE(block.empty()) << "no version block";
    EXPECT_EQ(versionString(block, L"OriginalFilename"), GetParam().fileName);
    EXPECT_EQ(versionString(block, L"InternalName"), GetParam().internalName);
    EXPECT_EQ(versionString(block, L"FileDescription"), GetParam().description);
    EXPECT_EQ(versionString(block, L"ProductName"), L"Quillarbor");
    EXPECT_EQ(versionString(block, L"CompanyName"), L"The Quillarbor developers");
    EXPECT_EQ(versionString(block, L"FileVersion"), L"3.2.1.0");
    EXPECT_EQ(versionString(block, L"ProductVersion"), L"3.2.1.0");
    EXPECT_NE(versionString(block, L"LegalCopyright").find(L"MIT License"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& row) {
                             return std::string(row.param.name);
                         });

// The window's strings; the command-line companion keeps its texts in its code.
TEST(WindowResources, StringsAreTheStringTables) {
    LoadedProgram program(QUILLARBOR_PROGRAM);
    ASSERT_NE(program.module(), nullptr) << QUILLARBOR_PROGRAM;
    for (const int id : {IDS_ABOUTBOX, IDS_APP_TITLE}) {
        wchar_t text[200] = {};
        LoadStringW(program.module(), static_cast<UINT>(id), text, 200);
        EXPECT_EQ(std::wstring(text), toWide(FindStringResource(id))) << "string " << id;
    }
}

}  // namespace
