// The Qt backend's session: one QApplication, kept running while windows come and go.
#include <QApplication>

#include "backend_session.h"

namespace dialog_test {

namespace {

// The tests run on Qt's offscreen platform unless the environment chooses another.
bool offscreenUnlessChosen() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return true;
}

}  // namespace

struct BackendSession::Platform {
    Platform(int& argc, char** argv)
        : platformChosen(offscreenUnlessChosen()), application(argc, argv) {
        QApplication::setQuitOnLastWindowClosed(false);
    }
    bool platformChosen;  // before the application, which reads the choice
    QApplication application;
};

BackendSession::BackendSession(int& argc, char** argv)
    : platform_(std::make_unique<Platform>(argc, argv)) {}

BackendSession::~BackendSession() = default;

}  // namespace dialog_test
