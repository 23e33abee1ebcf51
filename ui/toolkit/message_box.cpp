#include "message_box.h"

#include <QEventLoop>
#include <QMessageBox>

#include "messages.h"
#include "text_codec.h"

namespace {

QMessageBox::Icon iconFor(unsigned type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

unsigned typeFor(termdb::MessageIcon icon) {
    switch (icon) {
        case termdb::MessageIcon::Error:
            return MB_ICONERROR;
        case termdb::MessageIcon::Warning:
            return MB_ICONWARNING;
        case termdb::MessageIcon::Information:
            break;
    }
    return MB_ICONINFORMATION;
}

}  // namespace

int MessageBox(const char* text, const char* title, unsigned type) {
    QMessageBox box(iconFor(type), toQString(title), toQString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if ((type & MB_TASKMODAL) != 0) {
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } else {
        // Shown without modality, the box leaves the other windows usable, yet the call
        // still waits for it in a loop of its own.
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec(QEventLoop::DialogExec);
    }
    return IDOK;
}

void MessageBoxHost::show(const termdb::Message& message) {
    MessageBox(message.text, message.title,
               typeFor(message.icon) | (message.taskModal ? MB_TASKMODAL : 0));
}
