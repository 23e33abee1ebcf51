#include "pending_messages.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "dialog_window.h"

namespace {

// A bound on the rounds of one pass, in case something keeps queueing work for ever.
constexpr int MAX_ROUNDS = 1000;

}  // namespace

void DispatchPendingMessages() {
    ++pendingPassDepth;
    QCoreApplication::sendPostedEvents();
    // Until nothing is waiting: what one round delivers can queue more for the next (a
    // list that was refilled lays out its entries on a zero timer, then asks for a repaint).
    QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    for (int round = 0; dispatcher != nullptr && round < MAX_ROUNDS &&
                        dispatcher->processEvents(QEventLoop::AllEvents);
         ++round) {
    }
    --pendingPassDepth;
}
