// The application: one static object whose start-up runs the main dialog once.
#pragma once

#include "toolkit/win_app.h"

class CQuillarborApp : public CWinApp {
  public:
    CQuillarborApp() = default;
    ~CQuillarborApp() override = default;

  protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

  public:
    // Creates the main dialog on the heap, makes it the main window, runs it, destroys it
    // and returns false: the program ends without a message loop of its own.
    bool InitInstance() override;

  protected:
    static const MessageMapOf<CQuillarborApp> messageMap;
};

extern CQuillarborApp theApp;
