# Import libraries whose DLL is loaded at the first call into it rather than before main.
#
#   quillarbor_delay_import(<name> <dll>)      e.g. quillarbor_delay_import(user32_delay user32)
#
# makes the imported library <name> from the toolchain's own import library of <dll>: every
# function that one exports, through dlltool's delay-load thunks. A program that links it
# before the toolchain's default libraries imports <dll> that way.
function(quillarbor_delay_import name dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${dll}.a
                  OUTPUT_VARIABLE import OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${import}" OR NOT EXISTS "${import}")
    message(FATAL_ERROR "The toolchain has no import library lib${dll}.a")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/lib${dll}_delay.a)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
                             -DIMPORT=${import} -DDLL=${dll}.dll -DOUT=${out}
                             -P ${PROJECT_SOURCE_DIR}/cmake/make_delay_import.cmake
                     DEPENDS ${import} ${PROJECT_SOURCE_DIR}/cmake/make_delay_import.cmake
                     COMMENT "Making the delay-load import library of ${dll}.dll")
  add_custom_target(${name}_lib DEPENDS ${out})
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${out})
  add_dependencies(${name} ${name}_lib)
endfunction()
