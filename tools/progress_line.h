// The line on which a long build tells a terminal what it is doing and how far it got:
// "quillarbor-cli build: compressing 42%", rewritten in place with '\r' and cleared when the
// build is done. Nothing is shown for a build that is over within a second, and nothing at
// all where standard error is no terminal, so files and pipes get only the messages.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace quillarbor_cli {

class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;
    using Writer = std::function<void(std::string_view)>;

    // How long a build runs before its line appears.
    static constexpr Clock::duration DELAY = std::chrono::seconds(1);

    // A line that writes through write (standard error) when shown is true, counting its
    // delay from start; with shown false every call does nothing.
    ProgressLine(bool shown, Clock::time_point start, Writer write);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Says, at now, what the build is doing (a few ASCII words) and how far, as a percent
    // from 0 to 100, or -1 where there is no figure. Writes only once now is DELAY past the
    // start, and then only when the line's text changes.
    void report(std::string_view doing, int percent, Clock::time_point now);

    // Removes the line if it is shown, leaving the cursor where it began, so that a message
    // written next starts a line of its own. The next report shows it again.
    void clear();

  private:
    bool shown_;
    Clock::time_point start_;
    Writer write_;
    std::string current_;  // the text on the terminal, empty when none is
};

// The line for quillarbor-cli's standard error: shown when that is a terminal or a console,
// counting from now.
ProgressLine stderrProgressLine();

}  // namespace quillarbor_cli
