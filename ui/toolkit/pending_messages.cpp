/*
 * Delivers posted events, then everything else waiting, with pendingPassDepth raised meanwhile;
 * being a count, it allows for nested passes.
 */
#include "pending_messages.h"

#include <QCoreApplication>

#include "dialog_window.h"

void DispatchPendingMessages() {
    ++pendingPassDepth;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --pendingPassDepth;
}
