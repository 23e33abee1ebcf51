// The program's resources, which the toolkit looks up by identifier: dialog templates,
// strings and icons. The toolkit declares the look-ups; the program's res/ folder defines
// them, as resources are bound into a program.
#pragma once

#include <span>
#include <string>

#include "dialog_template.h"

struct IconResource {
    int id;
    std::span<const char* const> images;  // image files of the sizes the icon comes in
};

// nullptr when the program has no such resource.
const DialogTemplate* FindDialogTemplate(int id);
const IconResource* FindIconResource(int id);
const char* FindStringResource(int id);

// Copies string resource id into text. False, with text emptied, when there is none.
bool LoadString(int id, std::string& text);
