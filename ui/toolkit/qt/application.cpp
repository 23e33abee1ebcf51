/*
 * Creates the QApplication in the slot that the entry point registers, and gets Qt's style and
 * font set-up done ahead of the first dialog. The slot has to be set first: without it
 * ensureApplication does nothing, and readyWidgets returns at once while no application exists.
 */
#include "application.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "control_widgets.h"
#include "win_app.h"

namespace qt_backend {
namespace {

// Not owned: the entry point keeps the slot and resets this to null when its event loop ends.
ApplicationSlot* theSlot = nullptr;

}  // namespace

void setApplicationSlot(ApplicationSlot* slot) {
    theSlot = slot;
}

void ensureApplication() {
    if (theSlot == nullptr || QCoreApplication::instance() != nullptr) {
        return;
    }
    // QApplication keeps a reference to argc, so it gets the slot's own member, which lives as
    // long as the application does.
    theSlot->application.emplace(theSlot->argc, theSlot->argv);
    if (const CWinApp* app = GetApp(); app != nullptr && app->m_pszAppName != nullptr) {
        QApplication::setApplicationName(QString::fromUtf8(app->m_pszAppName));
    }
    QGuiApplication::setDesktopFileName(QString::fromUtf8(theSlot->desktopFileName));
    // The modal loops end the program's windows themselves; closing the last one must not
    // stop the loops of any message box still in progress.
    QApplication::setQuitOnLastWindowClosed(false);
}

void readyWidgets() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // Declared before its children, so they are destroyed first and the parent never tries to
    // delete these stack objects.
    QWidget window;
    const ListWidget list(&window);
    const ComboWidget combo(true, &window);
    const QPushButton button(&window);
    const QLabel label(&window);
    for (const QWidget* widget :
         {static_cast<const QWidget*>(&list), static_cast<const QWidget*>(&combo),
          static_cast<const QWidget*>(&button), static_cast<const QWidget*>(&label)}) {
        // Qt puts this work off until a widget is shown; asking for it here forces it on widgets
        // that never appear.
        widget->ensurePolished();
        (void)widget->sizeHint();
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    (void)QFontMetrics(font).horizontalAdvance(QStringLiteral("Ag"));
}

}  // namespace qt_backend
