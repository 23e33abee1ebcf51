// Files that are not regular files, made inside a test's own scratch folder: the kinds a
// careless or hostile user may give where a data file or a source is expected. Each returns
// "" where the system cannot make it (Windows has no FIFOs, sockets or device nodes in the
// file system); a test then skips.
#pragma once

#include <string>
#include <string_view>

#include "scratch_dir.h"

namespace test_support {

// A FIFO with no writer: opening it for reading without O_NONBLOCK waits forever.
std::string makeFifo(const ScratchDir& dir, std::string_view name);

// A private character device node with the numbers of /dev/zero (endless zero bytes), or
// "" when this process may not make device nodes (it needs root).
std::string makeZeroDevice(const ScratchDir& dir, std::string_view name);

// A listening Unix domain socket; it stays until the folder goes.
std::string makeSocket(const ScratchDir& dir, std::string_view name);

// A symbolic link name -> target inside the folder; returns its path ("" when links cannot
// be made, as for a Windows user without the right).
std::string makeSymlink(const ScratchDir& dir, std::string_view name, const std::string& target);

}  // namespace test_support
