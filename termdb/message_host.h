// The one way the term database talks to the person using it.
//
// Three situations in the library need a person to read something: the data file cannot be
// loaded, a pattern has too many stars, and an internal error. The library does not know
// whether it runs under the window or the command-line tool, so it hands the message to
// the host that the program installed: the window shows a message box, the tool writes to
// standard error.
#pragma once

namespace termdb {

enum class MessageIcon { Information, Warning, Error };

struct Message {
    const char* text;  // 8-bit (Windows-1252) text, may hold line breaks
    const char* title;
    MessageIcon icon;
    bool taskModal;  // block every other window of the program while it is shown
    // The text is UTF-8 rather than Windows-1252: it holds file names, which are UTF-8 on
    // Windows and the file system's own bytes elsewhere.
    bool utf8 = false;
};

class MessageHost {
  public:
    virtual ~MessageHost() = default;
    // Shows the message and returns once the person has acknowledged it.
    virtual void show(const Message& message) = 0;
};

// Installs the host that later messages go to; nullptr restores the default host, which
// writes "title: text" to standard error. The host is not owned and must outlive its use.
void setMessageHost(MessageHost* host);

// Shows a message through the installed host.
void showMessage(const Message& message);

}  // namespace termdb
