/*
 * Lets the person choose a file through the backend's dialog, after splitting the filter string
 * into names with their patterns. DoModal stores a path only when one was chosen, so path_ is
 * empty after a cancel.
 */
#include "file_dialog.h"

#include <string_view>
#include <vector>

#include "backend.h"
#include "wnd.h"

namespace {

// The parts of an MFC-style filter: each ends at a '|', and an empty part ends the list.
std::vector<backend::FileFilter> parsedFilter(std::string_view filter) {
    std::vector<backend::FileFilter> filters;
    std::vector<std::string_view> parts;
    // Stops at an empty part or when no bar is left, so text after the last bar is dropped:
    // "Text|*.txt;*.md||" gives the parts "Text" and "*.txt;*.md".
    for (std::size_t bar = filter.find('|'); bar != std::string_view::npos && bar > 0;
         bar = filter.find('|')) {
        parts.push_back(filter.substr(0, bar));
        filter.remove_prefix(bar + 1);
    }
    // Parts are taken in pairs; a last name without a partner is passed over.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        backend::FileFilter entry{std::string(parts[i]), {}};
        std::string_view patterns = parts[i + 1];
        while (!patterns.empty()) {
            const std::size_t semicolon = patterns.find(';');
            const std::string_view pattern = patterns.substr(0, semicolon);
            if (!pattern.empty()) {
                entry.patterns.emplace_back(pattern);
            }
            // The last pattern has no semicolon after it, so the whole rest is removed and the
            // loop ends.
            patterns.remove_prefix(semicolon == std::string_view::npos ? patterns.size()
                                                                       : semicolon + 1);
        }
        if (!entry.patterns.empty()) {
            filters.push_back(std::move(entry));
        }
    }
    return filters;
}

}  // namespace

CFileDialog::CFileDialog(const char* filter, CWnd* parentWnd, const char* title)
    : filter_(filter != nullptr ? filter : ""),
      parent_(parentWnd),
      title_(title != nullptr ? title : "") {}

int CFileDialog::DoModal() {
    path_.clear();
    const HWND owner = parent_ != nullptr ? parent_->GetSafeHwnd() : nullptr;
    std::string chosen;
    if (!backend::chooseFileToOpen(owner, title_.c_str(), parsedFilter(filter_), chosen) ||
        chosen.empty()) {
        return IDCANCEL;
    }
    path_ = std::move(chosen);
    return IDOK;
}
