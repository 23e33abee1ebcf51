# The Windows cross build (cmake/mingw-w64-x86_64.cmake), included from the top level in
# place of the Linux targets. For now it builds the term database and its tests, which ctest
# runs under Wine.

# liblzma built for mingw by scripts/windows_deps.sh: CMake's module, else pkg-config. The
# rest of the project links it by the pkg-config target's name.
find_package(LibLZMA)
if(LibLZMA_FOUND)
  add_library(PkgConfig::LZMA INTERFACE IMPORTED)
  target_link_libraries(PkgConfig::LZMA INTERFACE LibLZMA::LibLZMA)
  # lzma.h declares its functions dllimport unless told that the library is static.
  if(LIBLZMA_LIBRARY MATCHES "\\.a$")
    target_compile_definitions(PkgConfig::LZMA INTERFACE LZMA_API_STATIC)
  endif()
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET liblzma)
endif()

add_subdirectory(termdb)

# The tests make their term files with the cli's encoder. Only that file: the rest of the
# cli needs more of POSIX than mingw has.
add_library(quillarbor_cli_lib STATIC tools/lzma_encode.cpp)
target_include_directories(quillarbor_cli_lib PUBLIC tools)
target_link_libraries(quillarbor_cli_lib PUBLIC termdb PRIVATE PkgConfig::LZMA)

include(CTest)
if(BUILD_TESTING)
  # Discover the tests when ctest runs, not at build time: listing them starts Wine.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  add_subdirectory(tests)
  # Every program runs without a runtime DLL beside it: libstdc++ and libgcc are linked in.
  add_test(NAME windows.ImportsOnlySystemDlls
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows/system_dlls_only.sh ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:termdb_tests>)
endif()
