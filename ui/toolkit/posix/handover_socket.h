// The Unix domain socket behind the hand-over (handover.h), without any toolkit: where it
// lives, the listening end and both sides of one hand-over.
//
// One hand-over: the new start connects and sends "QLBH", the text's length (4 bytes, this
// machine's order) and the text; the window answers 'T' once it has taken it and 'D' once its
// search is done. Both ends check that the other runs as the same user (SO_PEERCRED).
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace handover_socket {

// A listening socket and the file it was bound to (to tell it from a later one at the path).
struct Listener {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

// The socket's path for this user and display: in $XDG_RUNTIME_DIR when that is an absolute
// folder of this user's that nobody else may enter, else in /tmp/quillarbor-UID (made with
// mode 0700 and checked to be this user's folder, no link, no one else's access). Empty when
// there is no display or no such folder, or the path would be too long for a socket.
std::string socketPath();

// A non-blocking listening socket at path; fd -1 on failure. A socket file that nobody
// listens on any more (left by a window that was killed) is replaced; a live one, or any
// other kind of file, is left alone (fd -1).
Listener listenAt(const std::string& path);

// Sends text over the socket at path, waiting at most timeoutMs for 'T', then as long again
// for 'D'. True once 'T' came.
bool send(const std::string& path, std::string_view text, int timeoutMs);

// Takes one connection waiting at listener: checks its user, reads the text (waiting at most
// timeoutMs for it) and answers 'T'. Returns the connection, which the caller answers 'D' on
// and closes with finish; -1 when none was waiting or it was refused (then already closed).
int receive(int listener, std::string& text, int timeoutMs);

// Answers 'D' on a connection from receive and closes it.
void finish(int connection);

// Closes the listener and removes its socket file, unless another has replaced it.
void close(const std::string& path, Listener& listener);

}  // namespace handover_socket
