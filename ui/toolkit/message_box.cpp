/*
 * Shows an ownerless box through the application object when there is one, otherwise directly
 * through the backend.
 */
#include "message_box.h"

#include "backend.h"
#include "win_app.h"

int MessageBox(const char* text, const char* title, unsigned type) {
    // Null texts become empty ones, so neither path receives a null pointer.
    text = text != nullptr ? text : "";
    title = title != nullptr ? title : "";
    if (CWinApp* app = GetApp()) {
        return app->DoMessageBox(nullptr, text, title, type);
    }
    backend::messageBox(nullptr, text, title, type);
    return IDOK;
}
