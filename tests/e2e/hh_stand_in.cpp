// A stand-in for the help viewer: writes its working directory, the path it was started from
// and its arguments, one a line, into hh-stand-in.txt in its working directory, and ends.
#include "platform.h"

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "wide_text.h"

int main() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::FILE* out = _wfopen(L"hh-stand-in.txt", L"w");
    if (out == nullptr) {
        return 1;
    }
    std::fprintf(out, "%s\n%s\n", toCp1252(folder).c_str(), toCp1252(self).c_str());
    for (int i = 0; i < count; ++i) {
        std::fprintf(out, "%s\n", toCp1252(arguments[i]).c_str());
    }
    std::fclose(out);
    return 0;
}
