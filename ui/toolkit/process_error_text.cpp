// GetErrorText of process_start.h, the same on every platform: the backends report a failed
// start as a C runtime error number, so the C runtime's text says the same words everywhere.
#include "process_start.h"

#include <cstring>

void GetErrorText(int errorNumber, char* buffer, std::size_t size) {
    if (size == 0) {
        return;
    }
    // strerror_r comes in two incompatible forms; strerror on the one UI thread is safe.
    const char* text = std::strerror(errorNumber);
    std::strncpy(buffer, text, size - 1);
    buffer[size - 1] = '\0';
}
