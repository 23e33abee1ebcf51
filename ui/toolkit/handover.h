// Handing a word to the program's window that is already running: a new start of the
// program gives its word to that window and ends, and the window searches for it.
//
// Only a window of the same user on the same display is ever reached (on Linux a Unix
// domain socket in a folder that only the user may enter, keyed by the display, with the
// peer's user checked at both ends; on Windows WM_COPYDATA to a window of the same user on
// the same desktop). Nothing is reachable over a network or by another user.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CWnd;

// The longest text the running window takes, in bytes; a longer one is refused whole.
inline constexpr std::size_t HANDOVER_TEXT_MAX = 65536;

// Gives utf8Text to the running window and waits at most timeoutMs for it to take it.
// True when it was taken; false when no window listens, it is another user's, or it did not
// answer in time (the caller then opens a window of its own). Once taken, it waits a little
// longer (at most timeoutMs again) for the window to report its search done.
bool HandOverToRunningWindow(std::string_view utf8Text, int timeoutMs);

// Makes window the one that later starts hand their words to. Each text taken is queued,
// the window is brought to the front (with the modal box it waits for, if one is up), and
// message is posted to it. False when this start cannot listen (another window listens
// already, or there is no safe place for the channel): the program then runs as before.
bool ListenForHandOvers(CWnd& window, unsigned message);

// Stops listening and removes the channel, if it is still this window's.
void StopListeningForHandOvers();

// The oldest text handed over and not yet taken, UTF-8, exactly as sent; false when none.
bool TakeHandedOverText(std::string& utf8Text);

// Tells the start that handed over the text taken last that its search is done (or that
// the word is kept for later), so that it can end. Does nothing when it has ended already.
void ReportHandOverDone();
