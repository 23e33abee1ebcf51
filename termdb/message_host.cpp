/*
 * Routes each message through one program-wide host pointer, which setMessageHost keeps from being
 * null, so showMessage needs no check.
 */
#include "message_host.h"

#include <cstdio>

namespace termdb {
namespace {

class StderrHost final : public MessageHost {
  public:
    // Ignores the icon, taskModal and utf8; the text's bytes go out unconverted.
    void show(const Message& message) override {
        std::fprintf(stderr, "%s: %s\n", message.title, message.text);
    }
};

StderrHost stderrHost;
MessageHost* currentHost = &stderrHost;

}  // namespace

void setMessageHost(MessageHost* host) {
    currentHost = host != nullptr ? host : &stderrHost;
}

void showMessage(const Message& message) {
    currentHost->show(message);
}

}  // namespace termdb
