#include "progress_line.h"

#include <utility>

#include "console.h"

namespace quillarbor_cli {

ProgressLine::ProgressLine(bool shown, Clock::time_point start, Writer write)
    : shown_(shown), start_(start), write_(std::move(write)) {}

ProgressLine::~ProgressLine() {
    // Also runs while a failed allocation unwinds the build, where clearing may fail in
    // turn; a destructor must not throw, and a line left standing is all that is lost.
    try {
        clear();
    } catch (...) {
    }
}

void ProgressLine::report(std::string_view doing, int percent, Clock::time_point now) {
    if (!shown_ || now - start_ < DELAY) {
        return;
    }
    std::string text = "quillarbor-cli build: ";
    text += doing;
    if (percent >= 0) {
        text += ' ';
        text += std::to_string(percent);
        text += '%';
    }
    if (text == current_) {
        return;
    }
    // The terminal keeps what the new text does not cover: blanks overwrite the rest of a
    // longer line (blanks, unlike an erase sequence, every console understands).
    std::string line = "\r" + text;
    if (current_.size() > text.size()) {
        line.append(current_.size() - text.size(), ' ');
        line.append("\r" + text);
    }
    write_(line);
    current_ = std::move(text);
}

void ProgressLine::clear() {
    if (current_.empty()) {
        return;
    }
    write_("\r" + std::string(current_.size(), ' ') + "\r");
    current_.clear();
}

ProgressLine stderrProgressLine() {
    return {stderrIsTerminal(), ProgressLine::Clock::now(), writeStderr};
}

}  // namespace quillarbor_cli
