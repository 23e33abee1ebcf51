// Painting a window from its WM_PAINT handler.
//
// A CPaintDC begins painting the window it is made for and ends when it goes; it paints
// only while the toolkit is repainting that window (the WM_PAINT handler), and otherwise
// draws nothing.
#pragma once

#include <memory>

#include "platform.h"

class CWnd;
struct PaintTarget;

class CDC {
  public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // Draws icon at its standard size (SM_CXICON by SM_CYICON) with its top left at x, y.
    bool DrawIcon(int x, int y, HICON icon);
    // Fills the whole window with its background colour.
    void EraseBackground();
    CDC* GetSafeHdc() { return this; }

  protected:
    CDC();
    std::unique_ptr<PaintTarget> target_;
};

class CPaintDC final : public CDC {
  public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
};
