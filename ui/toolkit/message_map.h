// The message table: which handler of a window class answers a message.
//
// Every class that handles messages has one static table, searched from the top. An entry
// names a message, for WM_COMMAND also a notification code and a control identifier, and a
// pointer to a member function of the class. When no entry matches, the search goes on in
// the base class's table (the first argument); when none matches at all, the window's
// default processing runs (CWnd::DefWindowProc).
//
// A handler has one of three forms, chosen by the message:
//   void OnSomething()                        WM_COMMAND, WM_PAINT
//   void OnSysCommand(unsigned id, LPARAM)    WM_SYSCOMMAND
//   HICON OnQueryDragIcon()                   WM_QUERYDRAGICON (the result is the message's)
#pragma once

#include <initializer_list>
#include <type_traits>
#include <variant>
#include <vector>

#include "messages.h"
#include "platform.h"

class CCmdTarget;

struct MessageEvent {
    unsigned message;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageMap {
  public:
    // Runs the first matching handler of this table or of its bases. Returns false when
    // none matched; result then stays as it was.
    virtual bool Dispatch(CCmdTarget& target, const MessageEvent& event, LRESULT& result) const = 0;

  protected:
    ~MessageMap() = default;
};

template <class T>
struct MessageEntry {
    unsigned message;
    unsigned code;  // WM_COMMAND only: the notification code
    int id;         // WM_COMMAND only: the control or command identifier
    std::variant<void (T::*)(), void (T::*)(unsigned, LPARAM), HICON (T::*)()> handler;
};

template <class T>
class MessageMapOf final : public MessageMap {
  public:
    MessageMapOf(const MessageMap* base, std::initializer_list<MessageEntry<T>> entries)
        : base_(base), entries_(entries) {}

    bool Dispatch(CCmdTarget& target, const MessageEvent& event, LRESULT& result) const override {
        for (const MessageEntry<T>& entry : entries_) {
            if (matches(entry, event)) {
                call(static_cast<T&>(target), entry, event, result);
                return true;
            }
        }
        return base_ != nullptr && base_->Dispatch(target, event, result);
    }

  private:
    static bool matches(const MessageEntry<T>& entry, const MessageEvent& event) {
        if (entry.message != event.message) {
            return false;
        }
        return event.message != WM_COMMAND || (commandCode(event.wParam) == entry.code &&
                                               commandId(event.wParam) == (entry.id & 0xFFFF));
    }

    static void call(T& self, const MessageEntry<T>& entry, const MessageEvent& event,
                     LRESULT& result) {
        std::visit(
            [&](auto handler) {
                using Handler = decltype(handler);
                if constexpr (std::is_same_v<Handler, void (T::*)()>) {
                    (self.*handler)();
                } else if constexpr (std::is_same_v<Handler, void (T::*)(unsigned, LPARAM)>) {
                    (self.*handler)(static_cast<unsigned>(event.wParam), event.lParam);
                } else {
                    result = reinterpret_cast<LRESULT>((self.*handler)());
                }
            },
            entry.handler);
    }

    const MessageMap* base_;
    std::vector<MessageEntry<T>> entries_;
};

// Anything that can receive messages: windows and the application.
class CCmdTarget {
  public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

  protected:
    // The class's message table; nullptr for a class without one.
    virtual const MessageMap* GetMessageMap() const { return nullptr; }

    // Looks the event up in this object's table chain.
    bool DispatchMessage(const MessageEvent& event, LRESULT& result) {
        const MessageMap* map = GetMessageMap();
        return map != nullptr && map->Dispatch(*this, event, result);
    }
};
