# termData.lzma, the thesaurus the programs and the tests read, at the top of the build folder
# beside the programs, which open it by plain name. Sets QUILLARBOR_TERM_DATA to the file, or
# leaves it unset where the build has none (the tests that need it are then left out).
#
# On Linux quillarbor-cli makes it from the thesaurus text. The Windows cross build cannot run
# the Linux tool: it copies the file the Linux build made.
if(WIN32)
  set(QUILLARBOR_TERM_DATA_FILE "" CACHE FILEPATH
      "termData.lzma (from the Linux build) to put beside Quillarbor.exe")
  if(QUILLARBOR_TERM_DATA_FILE AND EXISTS ${QUILLARBOR_TERM_DATA_FILE})
    set(QUILLARBOR_TERM_DATA ${CMAKE_BINARY_DIR}/termData.lzma)
    add_custom_command(OUTPUT ${QUILLARBOR_TERM_DATA}
                       COMMAND ${CMAKE_COMMAND} -E copy ${QUILLARBOR_TERM_DATA_FILE}
                               ${QUILLARBOR_TERM_DATA}
                       DEPENDS ${QUILLARBOR_TERM_DATA_FILE}
                       COMMENT "Copying termData.lzma beside Quillarbor.exe")
    add_custom_target(termdata ALL DEPENDS ${QUILLARBOR_TERM_DATA})
  else()
    message(STATUS "No QUILLARBOR_TERM_DATA_FILE (or none at that path): Quillarbor.exe gets no "
                   "termData.lzma beside it, and the tests that need it are left out")
  endif()
  return()
endif()

set(QUILLARBOR_THESAURUS_SOURCE "" CACHE FILEPATH
    "Thesaurus text (one record a line) from which the build makes termData.lzma")
if(QUILLARBOR_THESAURUS_SOURCE)
  set(QUILLARBOR_TERM_DATA ${CMAKE_BINARY_DIR}/termData.lzma)
  add_custom_command(
    OUTPUT ${QUILLARBOR_TERM_DATA}
    COMMAND quillarbor-cli build ${QUILLARBOR_THESAURUS_SOURCE} ${QUILLARBOR_TERM_DATA}
    DEPENDS quillarbor-cli ${QUILLARBOR_THESAURUS_SOURCE}
    COMMENT "Building termData.lzma from the thesaurus text")
  add_custom_target(termdata ALL DEPENDS ${QUILLARBOR_TERM_DATA})
else()
  message(STATUS "No QUILLARBOR_THESAURUS_SOURCE: no termData.lzma is built, and the tests that "
                 "need it are left out (scripts/setup.sh fetches the thesaurus and sets it)")
endif()
