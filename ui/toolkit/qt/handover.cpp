// The hand-over in the Qt backend: the socket of handover_socket.h, watched by a
// QSocketNotifier on the UI thread.
#include "handover.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <deque>
#include <memory>

#include "posix/handover_socket.h"
#include "qt_window.h"
#include "wnd.h"

namespace {

// How long a connection may take to deliver its text; the UI thread waits for it.
constexpr int RECEIVE_TIMEOUT_MS = 100;

// Holds one period of listening. Each connection in texts, and the one in answering, stays open
// until it is passed to handover_socket::finish; nothing here does that on destruction, so
// StopListeningForHandOvers must.
struct Listening {
    std::string path;
    handover_socket::Listener listener;
    std::unique_ptr<QSocketNotifier> notifier;
    CWnd* window = nullptr;
    unsigned message = 0;
    std::deque<std::pair<std::string, int>> texts;  // each with its connection
    int answering = -1;                             // the connection of the text taken last
};

// A null pointer means that nothing is listening.
std::unique_ptr<Listening>& listening() {
    static std::unique_ptr<Listening> state;
    return state;
}

// Brings the window to the front, unminimised; with a modal box up, the box above it.
void bringToFront(QWidget* window) {
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

// Drains the listener until receive returns a negative value, since one activation may stand for
// several waiting connections. Each text is queued before its own message is posted, so a handler
// that takes one text per message finds one for each.
void takeWaiting() {
    Listening& state = *listening();
    std::string text;
    for (int connection = handover_socket::receive(state.listener.fd, text, RECEIVE_TIMEOUT_MS);
         connection >= 0;
         connection = handover_socket::receive(state.listener.fd, text, RECEIVE_TIMEOUT_MS)) {
        state.texts.emplace_back(std::move(text), connection);
        if (QWidget* window = widgetOf(*state.window)) {
            bringToFront(window);
        }
        state.window->PostMessage(state.message);
    }
}

}  // namespace

bool HandOverToRunningWindow(std::string_view utf8Text, int timeoutMs) {
    const std::string path = handover_socket::socketPath();
    return !path.empty() && handover_socket::send(path, utf8Text, timeoutMs);
}

// Ends an earlier listening first, so after a false return nothing listens, not even what did
// before. The window is kept by pointer and must outlive the listening.
bool ListenForHandOvers(CWnd& window, unsigned message) {
    StopListeningForHandOvers();
    auto state = std::make_unique<Listening>();
    state->path = handover_socket::socketPath();
    if (state->path.empty()) {
        return false;
    }
    state->listener = handover_socket::listenAt(state->path);
    if (state->listener.fd < 0) {
        return false;
    }
    state->window = &window;
    state->message = message;
    state->notifier = std::make_unique<QSocketNotifier>(state->listener.fd, QSocketNotifier::Read);
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated, takeWaiting);
    listening() = std::move(state);
    return true;
}

void StopListeningForHandOvers() {
    std::unique_ptr<Listening> state = std::move(listening());
    if (state == nullptr) {
        return;
    }
    // The notifier goes before the descriptor it watches is closed.
    state->notifier.reset();
    for (auto& [text, connection] : state->texts) {
        handover_socket::finish(connection);
    }
    handover_socket::finish(state->answering);
    handover_socket::close(state->path, state->listener);
}

// Taking a text finishes the connection of the one before: with A and B queued, the first call
// returns A and keeps its connection open, the second finishes A's and returns B. With nothing
// queued, utf8Text and the open connection are left as they are.
bool TakeHandedOverText(std::string& utf8Text) {
    Listening* state = listening().get();
    if (state == nullptr || state->texts.empty()) {
        return false;
    }
    handover_socket::finish(state->answering);
    utf8Text = std::move(state->texts.front().first);
    state->answering = state->texts.front().second;
    state->texts.pop_front();
    return true;
}

void ReportHandOverDone() {
    if (Listening* state = listening().get()) {
        handover_socket::finish(state->answering);
        // Cleared so that the next take or stop does not finish the same connection again.
        state->answering = -1;
    }
}
