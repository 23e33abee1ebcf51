/*
 * Loads icons by resource id, renders them at a requested size and reports the standard sizes. The
 * static map owns each loaded image, so its handle stays valid for later callers and must not be
 * freed by them.
 */
#include "icon_image.h"

#include <QFile>
#include <map>
#include <memory>

#include "resources.h"

HICON loadIconImage(int id) {
    static std::map<int, std::unique_ptr<IconImage>> loaded;
    if (auto found = loaded.find(id); found != loaded.end()) {
        return found->second.get();
    }
    const IconResource* resource = FindIconResource(id);
    if (resource == nullptr) {
        return nullptr;
    }
    auto image = std::make_unique<IconImage>();
    for (const char* file : resource->images) {
        const QString name = QString::fromUtf8(file);
        if (QFile::exists(name)) {
            image->icon.addFile(name);
        }
    }
    // Reached with a null icon when no listed file added a picture; nothing is cached then, so a
    // later call tries the files again.
    if (image->icon.isNull()) {
        return nullptr;
    }
    return loaded.emplace(id, std::move(image)).first->second.get();
}

QPixmap iconPixmap(HICON icon, int size) {
    return icon == nullptr ? QPixmap() : icon->icon.pixmap(QSize(size, size));
}

int standardIconSize() {
    return 32;
}

int standardSmallIconSize() {
    return 16;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return standardIconSize();
        case SM_CXSMICON:
        case SM_CYSMICON:
            return standardSmallIconSize();
        default:
            return 0;
    }
}
