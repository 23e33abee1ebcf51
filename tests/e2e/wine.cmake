# End-to-end tests of Quillarbor.exe under Wine, each on an X server of its own, one at a
# time in the end-to-end tests' own Wine prefix. Screenshots land in <build>/artifacts.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND OR NOT QUILLARBOR_TERM_DATA)
  message(STATUS "No Python 3 or no termData.lzma: the Wine end-to-end tests left out")
  return()
endif()

# The stand-in help viewer that the Help case puts into the program's working directory.
add_executable(hh_stand_in WIN32 hh_stand_in.cpp)
target_link_libraries(hh_stand_in PRIVATE quillarbor_toolkit shell32 quillarbor_warnings)
target_compile_definitions(hh_stand_in PRIVATE UNICODE _UNICODE)
set_target_properties(hh_stand_in PROPERTIES OUTPUT_NAME hh)

foreach(case load_failure_box main_window search_copy_double_click list_keys about_box help
             thesaurus_menu hand_over)
  add_test(NAME e2e.wine.${case}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wine_window_test.py ${case}
                   --program $<TARGET_FILE:quillarbor> --data ${QUILLARBOR_TERM_DATA}
                   --viewer $<TARGET_FILE:hh_stand_in>
                   --prefix ${CMAKE_BINARY_DIR}/wineprefix-e2e
                   --artifacts ${CMAKE_BINARY_DIR}/artifacts)
  set_tests_properties(e2e.wine.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                       LABELS "e2e;wine" RESOURCE_LOCK wine_e2e)
endforeach()
