/*
 * Turns a failed look-up's null pointer into false and an empty string.
 */
#include "resources.h"

bool LoadString(int id, std::string& text) {
    const char* found = FindStringResource(id);
    text = found != nullptr ? found : "";
    return found != nullptr;
}
