# xxHash, used header-only (XXH_INLINE_ALL): the target xxhash::headers gives its include
# folder. Debian's libxxhash-dev puts xxhash.h into /usr/include, which a cross build must
# not search (its other headers are the host's), so the one header is copied into a folder
# of the build's own.
find_path(XXHASH_INCLUDE_DIR xxhash.h NO_CMAKE_FIND_ROOT_PATH)
if(NOT XXHASH_INCLUDE_DIR)
  message(FATAL_ERROR "Quillarbor needs xxhash.h (Debian: apt install libxxhash-dev)")
endif()
set(XXHASH_COPY_DIR ${CMAKE_BINARY_DIR}/xxhash-include)
configure_file(${XXHASH_INCLUDE_DIR}/xxhash.h ${XXHASH_COPY_DIR}/xxhash.h COPYONLY)
add_library(xxhash_headers INTERFACE)
target_include_directories(xxhash_headers SYSTEM INTERFACE ${XXHASH_COPY_DIR})
add_library(xxhash::headers ALIAS xxhash_headers)
