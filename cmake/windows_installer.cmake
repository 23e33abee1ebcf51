# What a Windows user is given: the four files of the program in a folder of their own
# (dist/Quillarbor), the setup program that installs them (makensis, Debian's nsis) and the
# same four files as a portable zip; and the test that Wine's own help viewer shows the
# compiled help. Included by cmake/windows.cmake.
find_package(Python3 COMPONENTS Interpreter)
set(installer_test ${PROJECT_SOURCE_DIR}/tests/windows/installer_test.py)
if(BUILD_TESTING AND QUILLARBOR_CHM AND Python3_Interpreter_FOUND)
  add_test(NAME windows.help_viewer_shows_contents
           COMMAND ${Python3_EXECUTABLE} ${installer_test} help_viewer_shows_contents
                   --files ${CMAKE_BINARY_DIR} --artifacts ${CMAKE_BINARY_DIR}/artifacts
                   --scratch ${CMAKE_BINARY_DIR}/help-viewer-test)
  set_tests_properties(windows.help_viewer_shows_contents PROPERTIES SKIP_RETURN_CODE 77
                       TIMEOUT 300 RUN_SERIAL TRUE)
endif()

# The setup program wants the programs themselves.
if(NOT TARGET quillarbor OR NOT TARGET quillarbor-cli OR NOT QUILLARBOR_CHM)
  message(STATUS "No Windows programs or no compiled help: no setup program")
  return()
endif()
find_program(QUILLARBOR_MAKENSIS makensis)
if(NOT QUILLARBOR_MAKENSIS)
  message(STATUS "No makensis (Debian's nsis): no setup program")
  return()
endif()

set(dist_dir ${CMAKE_BINARY_DIR}/dist/Quillarbor)
set(QUILLARBOR_SETUP ${CMAKE_BINARY_DIR}/dist/Quillarbor-${QUILLARBOR_VERSION_SHORT}-win64.exe)
set(QUILLARBOR_ZIP ${CMAKE_BINARY_DIR}/dist/Quillarbor-${QUILLARBOR_VERSION_SHORT}-win64.zip)
# The program's own icon, made for its resources (res/windows/resources.cmake).
set(installer_icon ${CMAKE_BINARY_DIR}/res/quillarbor.ico)

# The folder a user gets: exactly the four files the program needs beside each other.
set(dist_files
  ${dist_dir}/Quillarbor.exe ${dist_dir}/quillarbor-cli.exe ${dist_dir}/termData.lzma
  ${dist_dir}/Quillarbor.chm)
add_custom_command(
  OUTPUT ${dist_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quillarbor> ${dist_dir}/Quillarbor.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quillarbor-cli> ${dist_dir}/quillarbor-cli.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILLARBOR_TERM_DATA} ${dist_dir}/termData.lzma
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILLARBOR_CHM} ${dist_dir}/Quillarbor.chm
  DEPENDS quillarbor quillarbor-cli ${QUILLARBOR_TERM_DATA} ${QUILLARBOR_CHM}
  COMMENT "Gathering the Windows program's files")

add_custom_command(
  OUTPUT ${QUILLARBOR_SETUP}
  COMMAND ${QUILLARBOR_MAKENSIS} -V2 -DVERSION=${QUILLARBOR_VERSION_SHORT}
          -DFILES=${dist_dir} -DICON=${installer_icon} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
          -DOUTFILE=${QUILLARBOR_SETUP} ${PROJECT_SOURCE_DIR}/res/installer/quillarbor.nsi
  DEPENDS ${dist_files} quillarbor_ico ${installer_icon}
          ${PROJECT_SOURCE_DIR}/res/installer/quillarbor.nsi
          ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Making the setup program")

add_custom_command(
  OUTPUT ${QUILLARBOR_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${QUILLARBOR_ZIP} --format=zip Quillarbor
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/dist
  DEPENDS ${dist_files}
  COMMENT "Making the portable zip")

add_custom_target(windows_dist ALL DEPENDS ${QUILLARBOR_SETUP} ${QUILLARBOR_ZIP})

if(BUILD_TESTING AND Python3_Interpreter_FOUND)
  foreach(case installs_runs_and_uninstalls portable_zip)
    add_test(NAME windows.installer_${case}
             COMMAND ${Python3_EXECUTABLE} ${installer_test} ${case}
                     --setup ${QUILLARBOR_SETUP} --zip ${QUILLARBOR_ZIP}
                     --files ${dist_dir} --artifacts ${CMAKE_BINARY_DIR}/artifacts
                     --scratch ${CMAKE_BINARY_DIR}/installer-test)
    set_tests_properties(windows.installer_${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                         RUN_SERIAL TRUE)
  endforeach()
endif()
