// The application: one static object whose start-up runs the main dialog once.
#pragma once

#include <string>
#include <vector>

#include "message_host.h"
#include "toolkit/win_app.h"

class CQuillarborApp : public CWinApp {
  public:
    CQuillarborApp() = default;
    ~CQuillarborApp() override = default;

  protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

  public:
    // Takes the command line: --data FILE (or --data=FILE) names the term data file;
    // --version and --help print to standard output and end the program with status 0;
    // operands are words to look up, and --selection, --clipboard and --new-window say where
    // the word comes from and where it goes (lookup_start.cpp); "--" ends the options. Any
    // other option, or --selection beside --clipboard or a word, prints a short usage to
    // standard error and ends the program with status 2.
    bool ParseCommandLine() override;

    // Hands the start's word to a window that runs already and returns false, if one takes
    // it. Otherwise shows the term database's messages in message boxes, creates the main
    // dialog on the heap (on the file of --data, if given, with the start's word to look up),
    // makes it the main window, runs it, destroys it and returns false: the program ends
    // without a message loop of its own.
    bool InitInstance() override;

  protected:
    static const MessageMapOf<CQuillarborApp> messageMap;

  private:
    std::string dataFile;  // the file of --data
    bool dataGiven = false;

    // The look-up of the start (lookup_start.cpp).
    enum class LookUpSource { Words, Selection, Clipboard };
    // Takes argument if it is a look-up option or a word; false when it is neither. An error
    // (two sources, a word beside --selection) is set in lookUpError.
    bool takeLookUpArgument(const std::string& argument, bool word);
    // The text to look up: the words, the selection's or the clipboard's first line.
    std::string lookUpText() const;
    // Hands text to a running window unless --new-window says not to; true when it took it.
    bool handedOver(const std::string& text) const;
    std::vector<std::string> words;
    LookUpSource lookUpSource = LookUpSource::Words;
    bool sourceGiven = false;
    bool newWindow = false;
    std::string lookUpError;
};

// Shows the term database's messages as message boxes with no owner window.
class MessageBoxHost final : public termdb::MessageHost {
  public:
    void show(const termdb::Message& message) override;
};

extern CQuillarborApp theApp;
