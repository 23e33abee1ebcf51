// Driving a dialog through the dialog layer's own operations, so that one test source runs
// against every backend: the dialog runs modally with the test's body inside its loop,
// buttons are clicked with BM_CLICK, a person's choice in a list is the selection and its
// notification, and input that arrives while a handler runs is a posted action.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/messages.h"
#include "toolkit/win_app.h"

namespace dialog_test {

inline constexpr unsigned WM_RUN_BODY = WM_APP + 1;
inline constexpr unsigned WM_RUN_ACTION = WM_APP + 2;

// Dlg with two entries ahead of its own table: one runs the test's body once the modal loop
// runs, the other an action posted for later.
template <class Dlg>
class Driven : public Dlg {
  public:
    // Runs the dialog modally with body inside its loop; a dialog that the body leaves open
    // is ended with -2. Returns what DoModal returned.
    LRESULT run(std::function<void()> body) {
        body_ = std::move(body);
        return this->DoModal();
    }

    // Queues action, to run when the pending messages are next dispatched: by the modal
    // loop, or by a pending-message pass inside a handler.
    void post(std::function<void()> action) {
        actions_.push_back(std::move(action));
        this->PostMessage(WM_RUN_ACTION, actions_.size() - 1);
    }

  protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    bool OnInitDialog() override {
        const bool focusFirst = Dlg::OnInitDialog();
        this->PostMessage(WM_RUN_BODY);
        return focusFirst;
    }

  private:
    void runBody() {
        if (body_) {
            body_();
        }
        if (this->IsWindowVisible()) {
            this->EndDialog(-2);
        }
    }
    void runAction(unsigned index, LPARAM) { actions_[index](); }

    std::function<void()> body_;
    std::deque<std::function<void()>> actions_;  // a deque: an action may post another

    static const MessageMapOf<Driven> messageMap;
};

template <class Dlg>
const MessageMapOf<Driven<Dlg>> Driven<Dlg>::messageMap{
    &Dlg::messageMap,
    {
        {WM_RUN_BODY, 0, 0, &Driven::runBody},
        {WM_RUN_ACTION, 0, 0, &Driven::runAction},
    }};

// An application that records the message boxes it is asked to show instead of showing
// them; each returns IDOK at once.
class RecordingApp : public CWinApp {
  public:
    struct Box {
        HWND owner;
        std::string text;
        std::string title;
        unsigned type;
    };
    std::vector<Box> boxes;

    int DoMessageBox(HWND owner, const char* text, const char* title, unsigned type) override {
        boxes.push_back({owner, text, title, type});
        return IDOK;
    }
};

// Every entry of a list, in order.
std::vector<std::string> entries(const CListBox& list);
std::vector<std::string> entries(const CComboBox& combo);

// The selected entry's text; nothing when none is selected.
std::optional<std::string> selected(const CListBox& list);

// Clicks button id as a person would (nothing happens when it is disabled).
void click(CDialog& dialog, int id);

// Chooses the entry with this text in list id as a person would: it is selected, and the
// dialog is told when the selection changed. False when the list has no such entry.
bool pick(CDialog& dialog, int id, const std::string& text);

// Double-clicks the entry with this text in list id: it is picked, then the double click
// is reported. False when the list has no such entry.
bool doubleClick(CDialog& dialog, int id, const std::string& text);

}  // namespace dialog_test
