#include "message_box.h"

#include "backend.h"

int MessageBox(const char* text, const char* title, unsigned type) {
    backend::messageBox(nullptr, text != nullptr ? text : "", title != nullptr ? title : "", type);
    return IDOK;
}
