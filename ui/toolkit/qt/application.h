// The program's one QApplication, made when it is first needed rather than at the start:
// prepareDisplay makes it while the data file loads, so that Qt's start and the load run
// side by side. A window, a box, an icon or the clipboard makes it too if it comes first.
#pragma once

#include <QApplication>
#include <optional>

namespace qt_backend {

// Where the program's entry point keeps the application, with what Qt is to be given.
struct ApplicationSlot {
    int argc = 0;
    char** argv = nullptr;
    const char* desktopFileName = "";
    std::optional<QApplication> application;
};

// The entry point's slot, which must outlive every window; none in the tests, which make
// their own application.
void setApplicationSlot(ApplicationSlot* slot);

// Makes the application in the slot on first call, on the thread that runs the windows.
// Does nothing when an application exists already or no slot was set.
void ensureApplication();

// Makes and drops one hidden widget of each kind the dialogs use, and measures the dialog
// font, so that Qt's one-time set-up of the style and the fonts is done before the first
// dialog needs it.
void readyWidgets();

}  // namespace qt_backend
