// What stands behind an HICON in the Qt backend.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform.h"

struct IconHandle {
    QIcon icon;  // every size the resource comes in
};

// The icon drawn at size by size pixels; a null pixmap for a null handle.
QPixmap iconPixmap(HICON icon, int size);

int standardIconSize();       // SM_CXICON, SM_CYICON
int standardSmallIconSize();  // SM_CXSMICON, SM_CYSMICON
