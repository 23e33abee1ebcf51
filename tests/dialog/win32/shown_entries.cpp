/*
 * Asks the native list box for its rows by window messages, as UTF-16, and converts each to UTF-8.
 */
#include "shown_entries.h"

#include <windows.h>

namespace dialog_test {

std::vector<std::string> shownEntries(const CListBox& list) {
    std::vector<std::string> shown;
    HWND window = list.GetSafeHwnd();
    const auto count = static_cast<int>(SendMessageW(window, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        const auto length = static_cast<int>(SendMessageW(window, LB_GETTEXTLEN, row, 0));
        // One more than the length, for the null that LB_GETTEXT writes: "big" needs 4. The resize
        // below drops it again.
        std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        SendMessageW(window, LB_GETTEXT, row, reinterpret_cast<LPARAM>(wide.data()));
        wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
        // This first call only measures, since UTF-8 may need more bytes than UTF-16 units; for an
        // empty row it returns 0 and text stays empty.
        const int bytes = WideCharToMultiByte(
            CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                            bytes, nullptr, nullptr);
        shown.push_back(std::move(text));
    }
    return shown;
}

}  // namespace dialog_test
