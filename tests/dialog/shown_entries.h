// What the platform's own list shows for each entry of a list box, read back from the
// backend's widget, as UTF-8. Each backend's folder defines it.
#pragma once

#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace dialog_test {

std::vector<std::string> shownEntries(const CListBox& list);

}  // namespace dialog_test
