// The program's resources, which the layer looks up by identifier: dialog templates and
// strings. The layer declares the look-ups; the program's res/ folder defines them, as
// resources are bound into a program. Icons are bound by the build, the backend's way.
#pragma once

#include <string>

#include "dialog_template.h"

// The layer's own string: the application's name, when the program's string table has it.
inline constexpr int IDS_APP_TITLE = 0xE000;

// nullptr when the program has no such resource.
const DialogTemplate* FindDialogTemplate(int id);
const char* FindStringResource(int id);

// Copies string resource id into text. False, with text emptied, when there is none.
bool LoadString(int id, std::string& text);
