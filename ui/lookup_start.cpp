// The start's look-up: which text the command line asks for, and its hand-over to a window
// that runs already.
#include "lookup_text.h"
#include "quillarbor_app.h"
#include "toolkit/clipboard.h"
#include "toolkit/handover.h"

namespace {

// How long a start waits for a running window to take its word before it opens its own.
constexpr int HANDOVER_TIMEOUT_MS = 300;

}  // namespace

bool CQuillarborApp::takeLookUpArgument(const std::string& argument, bool word) {
    if (word) {
        words.push_back(argument);
    } else if (argument == "--new-window") {
        newWindow = true;
        return true;
    } else if (argument == "--selection" || argument == "--clipboard") {
        const LookUpSource source =
            argument == "--selection" ? LookUpSource::Selection : LookUpSource::Clipboard;
        if (sourceGiven && source != lookUpSource && lookUpError.empty()) {
            lookUpError = "--selection and --clipboard exclude each other";
        }
        lookUpSource = source;
        sourceGiven = true;
    } else {
        return false;
    }
    if (sourceGiven && !words.empty() && lookUpError.empty()) {
        lookUpError = "a WORD and --selection or --clipboard exclude each other";
    }
    return true;
}

std::string CQuillarborApp::lookUpText() const {
    switch (lookUpSource) {
        case LookUpSource::Words:
            break;
        case LookUpSource::Selection: {
            std::string text = firstLineOf(ReadDesktopText(DesktopText::Selection), true);
            return text.empty() ? firstLineOf(ReadDesktopText(DesktopText::Clipboard), true) : text;
        }
        case LookUpSource::Clipboard:
            return firstLineOf(ReadDesktopText(DesktopText::Clipboard), true);
    }
    return firstLineOf(joinedWords(words), false);
}

bool CQuillarborApp::handedOver(const std::string& text) const {
    return !text.empty() && !newWindow && HandOverToRunningWindow(text, HANDOVER_TIMEOUT_MS);
}
