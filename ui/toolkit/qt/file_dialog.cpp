// The file dialog as QFileDialog, owned by the dialog's window.
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>

#include "application.h"
#include "backend.h"
#include "qt_window.h"
#include "text_codec.h"

namespace {

// Qt's form of a filter, "Thesauri (*.lzma *.dat)": the name as given when it ends in the
// patterns already, else with them added; "*.*" becomes "*", which on Linux takes every
// file, also one without a dot.
QString qtFilter(const backend::FileFilter& filter) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) {
        patterns.append(pattern == "*.*" ? QStringLiteral("*") : toQString(pattern.c_str()));
    }
    QString name = toQString(filter.name.c_str());
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && name.endsWith(QLatin1Char(')'))) {
        name.truncate(open);
    }
    return name.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

}  // namespace

bool backend::chooseFileToOpen(HWND ownerWindow, const char* title,
                               const std::vector<FileFilter>& filters, std::string& path) {
    qt_backend::ensureApplication();
    QWidget* owner = widgetOf(ownerWindow);
    if (owner != nullptr) {
        owner = owner->window();
    }
    QStringList filterList;
    for (const FileFilter& filter : filters) {
        filterList.append(qtFilter(filter));
    }
    // Without a window manager nobody gives the owner back the keyboard afterwards.
    const QPointer<QWidget> ownerAfter = owner;
    const QString chosen =
        QFileDialog::getOpenFileName(owner, toQString(title != nullptr ? title : ""), QString(),
                                     filterList.join(QStringLiteral(";;")));
    if (ownerAfter != nullptr && ownerAfter->isVisible()) {
        ownerAfter->activateWindow();
    }
    if (chosen.isEmpty()) {
        return false;
    }
    path = QFile::encodeName(chosen).toStdString();
    return true;
}
