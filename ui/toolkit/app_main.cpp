// The program's entry point, which the toolkit owns: the program itself only defines its
// application object (CWinApp) and lets InitInstance do the rest.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "message_box.h"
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
    const char* program = argc > 0 && argv[0] != nullptr ? baseName(argv[0]) : "program";
    // Without a display Qt would abort with a page of advice; one line says it better.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        std::fprintf(
            stderr,
            "%s: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n",
            program);
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(QUILLARBOR_APP_NAME));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(program));
    // The modal loops end the program's windows themselves; closing the last one must not
    // stop the loops of any message box still in progress.
    QApplication::setQuitOnLastWindowClosed(false);

    MessageBoxHost host;
    termdb::setMessageHost(&host);
    CWinApp* app = AfxGetApp();
    int status = 0;
    if (app != nullptr && app->InitInstance()) {
        QApplication::setQuitOnLastWindowClosed(true);
        status = QApplication::exec();
    }
    termdb::setMessageHost(nullptr);
    return status;
}
