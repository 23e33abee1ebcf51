// The application: one static object whose start-up runs the main dialog once.
#pragma once

#include "message_host.h"
#include "toolkit/win_app.h"

class CQuillarborApp : public CWinApp {
  public:
    CQuillarborApp() = default;
    ~CQuillarborApp() override = default;

  protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

  public:
    // Shows the term database's messages in message boxes, creates the main dialog on the
    // heap, makes it the main window, runs it, destroys it and returns false: the program
    // ends without a message loop of its own.
    bool InitInstance() override;

  protected:
    static const MessageMapOf<CQuillarborApp> messageMap;
};

// Shows the term database's messages as message boxes with no owner window.
class MessageBoxHost final : public termdb::MessageHost {
  public:
    void show(const termdb::Message& message) override;
};

extern CQuillarborApp theApp;
