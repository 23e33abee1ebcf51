# The Windows cross build (cmake/mingw-w64-x86_64.cmake), included from the top level in
# place of the Linux targets: the term database, the window program Quillarbor.exe on the
# dialog layer's Win32 backend, quillarbor-cli.exe, and their tests, which ctest runs under
# Wine; then the setup program and the portable zip.

# liblzma built for mingw by scripts/windows_deps.sh: CMake's module, else pkg-config.
find_package(LibLZMA)
if(LibLZMA_FOUND)
  # lzma.h declares its functions dllimport unless told that the library is static.
  if(LIBLZMA_LIBRARY MATCHES "\\.a$")
    target_compile_definitions(LibLZMA::LibLZMA INTERFACE LZMA_API_STATIC)
  endif()
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET GLOBAL liblzma)
  add_library(LibLZMA::LibLZMA ALIAS PkgConfig::LZMA)
endif()
# Every program links liblzma alike here (the top level's quillarbor_lzma).
add_library(quillarbor_lzma INTERFACE)
target_link_libraries(quillarbor_lzma INTERFACE LibLZMA::LibLZMA)

# The data file goes beside Quillarbor.exe, which opens it by plain name. The cross build
# cannot run the Linux tool that makes it, so it takes the Linux build's file.
set(QUILLARBOR_TERM_DATA_FILE "" CACHE FILEPATH
    "termData.lzma (from the Linux build) to put beside Quillarbor.exe")

enable_language(RC)
set(QUILLARBOR_BACKEND win32)

# The Win32 backend takes user32 and gdi32 through these, so that Quillarbor.exe loads them at
# its first call rather than before main: loading user32 costs some 40 ms under Wine, which
# then runs beside the data file's decode instead of before it.
include(${PROJECT_SOURCE_DIR}/cmake/delay_import.cmake)
quillarbor_delay_import(user32_delay user32)
quillarbor_delay_import(gdi32_delay gdi32)

add_subdirectory(cp1252)
add_subdirectory(termdb)
# quillarbor-cli.exe: the same sources as on Linux, with the console and OUT file of Windows.
add_subdirectory(tools)
add_subdirectory(res)
add_subdirectory(ui)

if(QUILLARBOR_TERM_DATA_FILE AND EXISTS ${QUILLARBOR_TERM_DATA_FILE})
  set(QUILLARBOR_TERM_DATA ${CMAKE_BINARY_DIR}/termData.lzma)
  add_custom_command(OUTPUT ${QUILLARBOR_TERM_DATA}
                     COMMAND ${CMAKE_COMMAND} -E copy ${QUILLARBOR_TERM_DATA_FILE}
                             ${QUILLARBOR_TERM_DATA}
                     DEPENDS ${QUILLARBOR_TERM_DATA_FILE}
                     COMMENT "Copying termData.lzma beside Quillarbor.exe")
  add_custom_target(termdata ALL DEPENDS ${QUILLARBOR_TERM_DATA})
else()
  message(STATUS "No QUILLARBOR_TERM_DATA_FILE (or none at that path): Quillarbor.exe gets no termData.lzma beside it, "
                 "and the tests that need it are left out")
endif()

include(CTest)
if(BUILD_TESTING)
  # Discover the tests when ctest runs, not at build time: listing them starts Wine.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  add_subdirectory(tests)
  # Every program runs without a runtime DLL beside it: libstdc++ and libgcc are linked in.
  add_test(NAME windows.ImportsOnlySystemDlls
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/system_dlls_only.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:termdb_tests> $<TARGET_FILE:quillarbor>
                   $<TARGET_FILE:quillarbor-cli>)
  # ...and loads user32 and gdi32 at its first call into them, not before main.
  add_test(NAME windows.LoadsUser32AndGdi32AtFirstCall
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/loads_at_first_call.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:quillarbor> user32.dll gdi32.dll)
  # Quillarbor.exe's own options, read from the UTF-16 command line before any window:
  # --version and --help print, an unknown option prints a short usage (and no window opens,
  # which would hold the test until its timeout).
  foreach(option version help bogus)
    set(want_version "quillarbor ${QUILLARBOR_VERSION_SHORT}")
    set(want_help "usage: Quillarbor.exe \\[--data FILE\\]")
    set(want_bogus "Quillarbor.exe: unknown option '--bogus'")
    add_test(NAME windows.WindowOption.${option}
             COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillarbor> --${option})
    set_tests_properties(windows.WindowOption.${option} PROPERTIES
                         PASS_REGULAR_EXPRESSION "${want_${option}}" TIMEOUT 60)
  endforeach()
  # quillarbor-cli.exe writes a console as UTF-16 and a redirection as UTF-8.
  add_test(NAME windows.CliConsoleOutput
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/console_output.sh
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillarbor-cli>)
  # ...and keeps its cache in a profile whose path the ANSI code page cannot hold.
  add_test(NAME windows.CliCacheInCyrillicProfile
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/cache_in_cyrillic_profile.sh
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillarbor-cli>)
endif()

# The floor that bench/windows_startup_bench.sh holds Quillarbor.exe's start against.
add_executable(decode_only ${PROJECT_SOURCE_DIR}/bench/decode_only.cpp)
target_link_libraries(decode_only PRIVATE termdb quillarbor_warnings)

# The setup program, the portable zip and the help viewer's test.
include(${PROJECT_SOURCE_DIR}/cmake/windows_installer.cmake)
