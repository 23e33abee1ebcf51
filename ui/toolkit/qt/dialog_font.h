// The font in which a dialog's template is laid out, and its base units.
#pragma once

#include <QFont>

#include "dialog_template.h"
#include "dialog_units.h"

// The template names a font of its home platform; it is mapped to the desktop's standard
// sans-serif font at the template's point size, weight and slant.
QFont dialogFont(const DialogTemplate& dialog);

DialogBaseUnits measureBaseUnits(const QFont& font);
