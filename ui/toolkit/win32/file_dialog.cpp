// The file dialog as the common dialog GetOpenFileNameW, owned by the dialog's window.
#include "platform.h"  // <windows.h>, before the headers that build on it

#include <commdlg.h>

#include <vector>

#include "backend.h"
#include "utf16_text.h"
#include "wide_text.h"

namespace {

// Paths longer than MAX_PATH are the rule on long profile names; the dialog's own limit.
constexpr DWORD PATH_CHARS_MAX = 32768;

// The filter as the dialog takes it: name, NUL, patterns separated by ';', NUL, ..., NUL.
std::wstring wideFilter(const std::vector<backend::FileFilter>& filters) {
    std::wstring text;
    for (const backend::FileFilter& filter : filters) {
        text += toWide(filter.name);
        text += L'\0';
        for (std::size_t i = 0; i < filter.patterns.size(); ++i) {
            text += (i == 0 ? L"" : L";") + toWide(filter.patterns[i]);
        }
        text += L'\0';
    }
    text += L'\0';
    return text;
}

}  // namespace

bool backend::chooseFileToOpen(HWND owner, const char* title,
                               const std::vector<FileFilter>& filters, std::string& path) {
    const std::wstring filter = wideFilter(filters);
    const std::wstring caption = toWide(title);
    std::vector<wchar_t> file(PATH_CHARS_MAX, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = PATH_CHARS_MAX;
    dialog.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
    // The working folder stays as it was: the program looks for its data file there.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
    if (GetOpenFileNameW(&dialog) == FALSE) {
        return false;
    }
    path = utf16::narrow(file.data());
    return true;
}
