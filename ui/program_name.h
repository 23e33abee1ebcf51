// The window program's own name, as a user starts it; the usage, the help and the note of a
// failed data search say it.
#pragma once

#ifdef _WIN32
inline constexpr const char* PROGRAM_NAME = "Quillarbor.exe";
#else
inline constexpr const char* PROGRAM_NAME = "quillarbor";
#endif
