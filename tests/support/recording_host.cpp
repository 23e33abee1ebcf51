/*
 * Routes termdb's messages into a list; one instance should live at a time, since destruction sets
 * a null host.
 */
#include "recording_host.h"

namespace test_support {

RecordingHost::RecordingHost() {
    termdb::setMessageHost(this);
}

RecordingHost::~RecordingHost() {
    termdb::setMessageHost(nullptr);
}

void RecordingHost::show(const termdb::Message& message) {
    messages.push_back({message.text, message.title, message.icon, message.taskModal});
}

}  // namespace test_support
