// The icon: one picture in the two sizes a window uses, bound into the program as Qt
// resources (see ui/CMakeLists.txt).
#include <array>

#include "resource_ids.h"
#include "toolkit/resources.h"

namespace {

constexpr std::array<const char*, 2> MAINFRAME_IMAGES = {
    ":/icons/quillarbor-32.png",
    ":/icons/quillarbor-16.png",
};

constexpr std::array<IconResource, 1> ICONS = {{
    {IDR_MAINFRAME, MAINFRAME_IMAGES},
}};

}  // namespace

const IconResource* FindIconResource(int id) {
    for (const IconResource& icon : ICONS) {
        if (icon.id == id) {
            return &icon;
        }
    }
    return nullptr;
}
