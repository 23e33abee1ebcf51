// The application: one static object whose start-up runs the main dialog once.
#pragma once

#include <string>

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
    // --version and --help print to standard output and end the program with status 0; any
    // other argument prints a short usage to standard error and ends it with status 2.
    // "--" ends the options (no operands follow).
    bool ParseCommandLine() override;

    // Shows the term database's messages in message boxes, creates the main dialog on the
    // heap (on the file of --data, if given), makes it the main window, runs it, destroys it
    // and returns false: the program ends without a message loop of its own.
    bool InitInstance() override;

  protected:
    static const MessageMapOf<CQuillarborApp> messageMap;

  private:
    std::string dataFile;  // the file of --data
    bool dataGiven = false;
};

// Shows the term database's messages as message boxes with no owner window.
class MessageBoxHost final : public termdb::MessageHost {
  public:
    void show(const termdb::Message& message) override;
};

extern CQuillarborApp theApp;
