// A message host that records every message instead of showing it.
#pragma once

#include <string>
#include <vector>

#include "message_host.h"

namespace test_support {

struct RecordedMessage {
    std::string text;
    std::string title;
    termdb::MessageIcon icon;
    bool taskModal;
};

// Installs itself on construction and restores the default host on destruction.
class RecordingHost final : public termdb::MessageHost {
  public:
    RecordingHost();
    ~RecordingHost() override;
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    void show(const termdb::Message& message) override;

    std::vector<RecordedMessage> messages;
};

}  // namespace test_support
