// The hand-over on Windows: the running window carries a property; a new start finds it
// among the top-level windows of its own desktop, checks that its process runs as the same
// user (the tokens' user SIDs) and sends it the text as UTF-16 in WM_COPYDATA, with a
// magic number, through SendMessageTimeout, so that a hung window cannot hold it. The
// receiver copies the text out at once and searches later; WM_COPYDATA has no second answer,
// so ReportHandOverDone has nothing to tell.
#include "platform.h"  // <windows.h>, before the headers that build on it

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "handover.h"
#include "handover_receiver.h"
#include "utf16_text.h"
#include "wnd.h"

namespace {

constexpr const wchar_t* PROPERTY = L"Quillarbor.HandOver";
// The property's value and WM_COPYDATA's dwData: "QLBH".
constexpr ULONG_PTR MAGIC = 0x484C4251;
// What the window answers when it has taken the text.
constexpr LRESULT TAKEN = 0x544B4251;

struct Listening {
    HWND window = nullptr;
    CWnd* target = nullptr;
    unsigned message = 0;
    std::deque<std::string> texts;
};

Listening& listening() {
    static Listening state;
    return state;
}

// The user SID of the process's token, or empty when it cannot be read.
std::vector<unsigned char> userOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::vector<unsigned char> sid;
    if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        const auto* bytes = static_cast<const unsigned char*>(user);
        sid.assign(bytes, bytes + GetLengthSid(user));
    }
    CloseHandle(token);
    return sid;
}

bool sameUser(DWORD processId) {
    const std::vector<unsigned char> own = userOf(GetCurrentProcess());
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return false;
    }
    const std::vector<unsigned char> theirs = userOf(process);
    CloseHandle(process);
    return !own.empty() && own == theirs;
}

BOOL CALLBACK collectListening(HWND window, LPARAM found) {
    if (reinterpret_cast<ULONG_PTR>(GetPropW(window, PROPERTY)) == MAGIC) {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    }
    return TRUE;
}

void bringToFront(HWND window) {
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    // The modal box the window waits for, if one is up, comes to the front with it.
    SetForegroundWindow(GetLastActivePopup(window));
}

}  // namespace

bool HandOverToRunningWindow(std::string_view utf8Text, int timeoutMs) {
    std::wstring text;
    if (utf8Text.size() > HANDOVER_TEXT_MAX || !utf16::widen(utf8Text, text)) {
        return false;
    }
    std::vector<HWND> windows;
    EnumWindows(collectListening, reinterpret_cast<LPARAM>(&windows));
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (HWND window : windows) {
        DWORD processId = 0;
        if (GetWindowThreadProcessId(window, &processId) == 0 || !sameUser(processId)) {
            continue;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            break;
        }
        // Only the window's own process may take the foreground from this one, and only
        // when this one allows it.
        AllowSetForegroundWindow(processId);
        COPYDATASTRUCT data{MAGIC, static_cast<DWORD>(text.size() * sizeof(wchar_t)), text.data()};
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                SMTO_ABORTIFHUNG | SMTO_BLOCK, static_cast<UINT>(deadline - now),
                                &answer) != 0 &&
            answer == static_cast<DWORD_PTR>(TAKEN)) {
            return true;
        }
    }
    return false;
}

bool ListenForHandOvers(CWnd& window, unsigned message) {
    StopListeningForHandOvers();
    HWND handle = window.GetSafeHwnd();
    if (handle == nullptr) {
        return false;
    }
    // One window listens in each desktop session; a later one with --new-window does not.
    std::vector<HWND> windows;
    EnumWindows(collectListening, reinterpret_cast<LPARAM>(&windows));
    for (HWND other : windows) {
        DWORD processId = 0;
        if (GetWindowThreadProcessId(other, &processId) != 0 && sameUser(processId)) {
            return false;
        }
    }
    if (!SetPropW(handle, PROPERTY, reinterpret_cast<HANDLE>(MAGIC))) {
        return false;
    }
    Listening& state = listening();
    state.window = handle;
    state.target = &window;
    state.message = message;
    return true;
}

void StopListeningForHandOvers() {
    Listening& state = listening();
    if (state.window != nullptr && IsWindow(state.window)) {
        RemovePropW(state.window, PROPERTY);
    }
    state = Listening{};
}

bool TakeHandedOverText(std::string& utf8Text) {
    Listening& state = listening();
    if (state.texts.empty()) {
        return false;
    }
    utf8Text = std::move(state.texts.front());
    state.texts.pop_front();
    return true;
}

void ReportHandOverDone() {}

bool receiveHandOver(HWND window, LPARAM copyData, LRESULT* answer) {
    Listening& state = listening();
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(copyData);
    if (window != state.window || data == nullptr || data->dwData != MAGIC ||
        data->cbData % sizeof(wchar_t) != 0 || data->cbData > HANDOVER_TEXT_MAX * sizeof(wchar_t) ||
        (data->cbData != 0 && data->lpData == nullptr)) {
        return false;
    }
    const std::wstring_view text(static_cast<const wchar_t*>(data->lpData),
                                 data->cbData / sizeof(wchar_t));
    state.texts.push_back(utf16::narrow(text));
    bringToFront(window);
    state.target->PostMessage(state.message);
    *answer = TAKEN;
    return true;
}
