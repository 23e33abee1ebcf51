// Starting another program, without a shell and without waiting for it.
#pragma once

#include <cstddef>

// Starts program with the arguments argv (argv[0] first, then a null pointer). A name
// without '/' is looked for first in the working directory, then in each directory of
// PATH in order. Returns 0 when the program started, else the error number of the failed
// start (ENOENT when it was found nowhere). The started process is never waited for by
// the caller; the toolkit collects its exit so that it leaves no zombie.
int StartProcess(const char* program, const char* const argv[]);

// The platform's text for errorNumber, cut to fit size - 1 characters and a NUL.
void GetErrorText(int errorNumber, char* buffer, std::size_t size);
