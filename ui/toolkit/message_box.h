// Message boxes: a text, a title, an icon and one OK button, with no owner window.
//
// Without MB_TASKMODAL the program's other windows stay usable while the box is up; with
// it they take no input. Either way the call returns only when the box has been closed.
#pragma once

#include "message_host.h"

inline constexpr unsigned MB_OK = 0x00000000;
inline constexpr unsigned MB_ICONERROR = 0x00000010;
inline constexpr unsigned MB_ICONWARNING = 0x00000030;
inline constexpr unsigned MB_ICONINFORMATION = 0x00000040;
inline constexpr unsigned MB_TASKMODAL = 0x00002000;

// Shows the box and returns IDOK once it is closed. Texts are 8-bit.
int MessageBox(const char* text, const char* title, unsigned type);

// Shows the term database's messages as message boxes.
class MessageBoxHost final : public termdb::MessageHost {
  public:
    void show(const termdb::Message& message) override;
};
