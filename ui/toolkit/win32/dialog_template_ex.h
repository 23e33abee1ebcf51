// A layer template (dialog_template.h) as the extended dialog template (DLGTEMPLATEEX) that
// CreateDialogIndirectParamW reads: the same caption, size, font, styles and controls, so
// that the templates in res/ stay the one source of the layout.
//
// The dialog is made hidden (WS_VISIBLE is dropped; the modal run shows it) at 0, 0 (the
// modal run centres it); every control is a visible child (WS_CHILD | WS_VISIBLE), of the
// system's predefined class for its kind, and an SS_ICON static names its icon resource
// by number.
#pragma once

#include <cstdint>
#include <vector>

#include "dialog_template.h"

// The template as 16-bit units, DWORD-aligned where the format wants it; the vector's data
// (which new aligns) is what CreateDialogIndirectParamW takes.
std::vector<std::uint16_t> buildDialogTemplateEx(const DialogTemplate& dialogTemplate);

// The system class atom of a control kind (0x0080 button ... 0x0085 combo box).
std::uint16_t controlClassAtom(ControlClass kind);
