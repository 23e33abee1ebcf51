// Starting another program, without a shell and without waiting for it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// The folders of PATH that are absolute paths, in PATH's order. The other entries (empty,
// ".", any relative path) name the working directory or a folder in it and are left out.
// Paths as the file system names them (UTF-8 on Windows); none when PATH is unset.
std::vector<std::string> SearchPathFolders();

// The folders that hold the system's own programs: on Windows the system folder and then the
// Windows folder (UTF-8); none elsewhere.
std::vector<std::string> SystemProgramFolders();

// Starts the program named program (a plain file name) from the first of folders, in order,
// that holds one which starts, with the arguments argv (argv[0] first, then a null pointer)
// and in workingDirectory (null or empty: the caller's own). Only folders that are absolute
// paths are looked in, so the working directory never is unless it is named among them.
// Returns 0 when the program started, else the error number of the first failed start, ENOENT
// when no folder holds it, EINVAL for a program name that holds a path. The started process is
// never waited for by the caller; the toolkit collects its exit so that it leaves no zombie.
// program and argv are 8-bit text; folders and workingDirectory are paths as the file system
// names them (UTF-8 on Windows).
int StartProcess(const char* program, const char* const argv[],
                 std::span<const std::string> folders, const char* workingDirectory = nullptr);

// The platform's text for errorNumber, cut to fit size - 1 characters and a NUL.
void GetErrorText(int errorNumber, char* buffer, std::size_t size);
