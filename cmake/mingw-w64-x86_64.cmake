# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads), run under Wine.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUILLARBOR_WIN_DEPS=DIR ...
#
# QUILLARBOR_WIN_DEPS is the prefix that scripts/windows_deps.sh fills with liblzma and
# GoogleTest built for mingw (default: deps in the build folder).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
# The posix variant: std::thread and std::mutex work, the win32 variant has neither.
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-ranlib CACHE FILEPATH "")

if(NOT QUILLARBOR_WIN_DEPS)
  if(DEFINED ENV{QUILLARBOR_WIN_DEPS})
    set(QUILLARBOR_WIN_DEPS $ENV{QUILLARBOR_WIN_DEPS})
  else()
    set(QUILLARBOR_WIN_DEPS ${CMAKE_BINARY_DIR}/deps)
  endif()
endif()
# try_compile projects read this file again in folders of their own: hand the prefix on.
set(ENV{QUILLARBOR_WIN_DEPS} ${QUILLARBOR_WIN_DEPS})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLARBOR_WIN_DEPS)

# Libraries and headers come only from the deps prefix and mingw's own sysroot, never from
# the Linux host; programs (cmake, wine) still come from the host.
set(CMAKE_FIND_ROOT_PATH ${QUILLARBOR_WIN_DEPS} /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${QUILLARBOR_WIN_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Link libstdc++, libgcc and winpthread in, so that a program imports only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")

# Tests and build-time tools made here run under Wine (64-bit only on Debian: call wine), in
# the build folder's own prefix whoever starts them, quiet, and with no prompts to install
# Mono or Gecko. scripts/wine_env.sh sets the same for the persistent wineserver.
find_program(QUILLARBOR_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d ${QUILLARBOR_WINE})
