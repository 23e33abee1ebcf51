# The Windows cross build (cmake/mingw-w64-x86_64.cmake), included from the top level in
# place of the Linux targets. It builds the term database, quillarbor-cli.exe and their tests,
# which ctest runs under Wine.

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

add_subdirectory(cp1252)
add_subdirectory(termdb)
# The compiled help is made with a Linux tool, chmcmd, in the cross build as well.
include(${PROJECT_SOURCE_DIR}/cmake/help_chm.cmake)

# quillarbor-cli.exe: the same sources as on Linux, with the console and OUT file of Windows.
add_subdirectory(tools)

include(CTest)
if(BUILD_TESTING)
  # Discover the tests when ctest runs, not at build time: listing them starts Wine.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  add_subdirectory(tests)
  # Every program runs without a runtime DLL beside it: libstdc++ and libgcc are linked in.
  add_test(NAME windows.ImportsOnlySystemDlls
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/system_dlls_only.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:termdb_tests> $<TARGET_FILE:quillarbor-cli>)
  # quillarbor-cli.exe writes a console as UTF-16 and a redirection as UTF-8.
  add_test(NAME windows.CliConsoleOutput
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/console_output.sh
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillarbor-cli>)
endif()

# The setup program, the portable zip and the help viewer's test.
include(${PROJECT_SOURCE_DIR}/cmake/windows_installer.cmake)
