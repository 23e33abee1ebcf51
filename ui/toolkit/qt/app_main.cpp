// The program's entry point, which the backend owns: the program itself only defines its
// application object (CWinApp) and lets InitInstance do the rest.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "application.h"
#include "win_app.h"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* path = argc > 0 && argv[0] != nullptr ? argv[0] : "program";
    const char* program = baseName(path);
    // The program's own options come first, so that --help and --version need no display.
    // Qt's command-line options are therefore not taken (its environment variables are).
    if (!ParseAppCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc))) {
        return AppExitStatus();
    }
    // Without a display Qt would abort with a page of advice; one line says it better.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        std::fprintf(
            stderr,
            "%s: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n",
            program);
        return 2;
    }
    // Qt gets the program's name only: the arguments are the program's, never Qt's. The
    // application itself is made once needed (see application.h).
    qt_backend::ApplicationSlot slot{argc > 0 ? 1 : 0, argv, program, {}};
    qt_backend::setApplicationSlot(&slot);

    if (!RunApp(path)) {
        qt_backend::setApplicationSlot(nullptr);
        return AppExitStatus();
    }
    qt_backend::ensureApplication();
    QApplication::setQuitOnLastWindowClosed(true);
    const int status = QApplication::exec();
    qt_backend::setApplicationSlot(nullptr);
    return status;
}
