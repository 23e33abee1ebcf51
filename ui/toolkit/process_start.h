// Starting another program, without a shell and without waiting for it.
#pragma once

#include <cstddef>

// Starts program with the arguments argv (argv[0] first, then a null pointer). A name
// without '/' is looked for first in the working directory, then in each directory of
// PATH in order, and last in lastFolder when that is neither null nor empty. Returns 0 when
// the program started, else the error number of the failed start (ENOENT when it was found
// nowhere). The started process is never waited for by the caller; the toolkit collects its
// exit so that it leaves no zombie. program and argv are 8-bit text; lastFolder is a path
// as the file system names it (UTF-8 on Windows).
int StartProcess(const char* program, const char* const argv[], const char* lastFolder = nullptr);

// The platform's text for errorNumber, cut to fit size - 1 characters and a NUL.
void GetErrorText(int errorNumber, char* buffer, std::size_t size);
