// What stands behind an HICON.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "icon.h"

struct IconImage {
    QIcon icon;  // every size the resource comes in
};

// Icon resource id, loaded once and kept for the program's life; nullptr when the program
// has no such icon or none of its images can be read.
HICON loadIconImage(int id);

// The icon drawn at size by size pixels; a null pixmap for a null handle.
QPixmap iconPixmap(HICON icon, int size);

int standardIconSize();       // SM_CXICON, SM_CYICON
int standardSmallIconSize();  // SM_CXSMICON, SM_CYSMICON
