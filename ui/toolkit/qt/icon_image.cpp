/*
 * Turns an icon resource number into a handle that stays valid until the program ends, and such a
 * handle into a pixmap of the wanted size. Handles are cached by id, so a repeated request gets
 * the same pointer and reads no files. The system metrics and the callers that draw icons share
 * the same two size functions.
 */
#include "icon_image.h"

#include <QDir>
#include <map>
#include <memory>

#include "application.h"
#include "backend.h"

// The build binds each icon resource's images as Qt resources under :/icons/<id>/, one file
// per size.
HICON backend::loadIcon(int id) {
    qt_backend::ensureApplication();
    static std::map<int, std::unique_ptr<IconHandle>> loaded;
    if (auto found = loaded.find(id); found != loaded.end()) {
        return found->second.get();
    }
    const QDir folder(QStringLiteral(":/icons/%1").arg(id));
    auto image = std::make_unique<IconHandle>();
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
        image->icon.addFile(folder.filePath(file));
    }
    // A failed load is not cached, so the next call for this id looks in the folder again.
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
            // An index that is not handled here yields zero.
            return 0;
    }
}
