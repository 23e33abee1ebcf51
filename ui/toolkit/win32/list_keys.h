// The keys a notifying list box takes besides Windows' own: Ctrl+C (and Ctrl+Insert) copy, and
// Ctrl+Enter or F2 do what a double click does, as on the Qt backend.
#pragma once

#include "platform.h"

// When msg is one of those keys pressed in a list box with LBS_NOTIFY, sends the list's owner
// the notification it stands for (LBN_COPYKEY, or LBN_DBLCLK when an entry is chosen) and
// returns true: the message is then used up. Returns false for any other message.
bool sendListKeyCommand(const MSG& msg);
