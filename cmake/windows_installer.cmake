# What a Windows user is given: the five files of the program in a folder of their own
# (dist/Quillarbor), the setup program that installs them (makensis, Debian's nsis) and the
# same five files as a portable zip. Included by Packaging.cmake in the Windows build. Where it
# makes them it sets QUILLARBOR_DIST_DIR, QUILLARBOR_SETUP and QUILLARBOR_ZIP, for the
# installer's tests (tests/).
#
# All three are reproducible: the programs are stripped and name no build folder (the
# top-level CMakeLists.txt), every time they carry is SOURCE_DATE_EPOCH or the last commit's
# (scripts/windows_dist.py), and scripts/check_reproducible.sh --windows builds them twice.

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
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "No Python 3: no setup program")
  return()
endif()

set(dist_dir ${CMAKE_BINARY_DIR}/dist/Quillarbor)
set(QUILLARBOR_DIST_DIR ${dist_dir})
set(QUILLARBOR_SETUP ${CMAKE_BINARY_DIR}/dist/Quillarbor-${QUILLARBOR_VERSION_SHORT}-win64.exe)
set(QUILLARBOR_ZIP ${CMAKE_BINARY_DIR}/dist/Quillarbor-${QUILLARBOR_VERSION_SHORT}-win64.zip)
# The program's own icon, made for its resources (res/windows/resources.cmake).
set(installer_icon ${CMAKE_BINARY_DIR}/res/quillarbor.ico)
set(dist_tool ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/windows_dist.py)

# The time the files carry. Looked up at every build, the file changes only with the time,
# and only then are the files below made again.
set(epoch_file ${CMAKE_BINARY_DIR}/dist/source-date-epoch)
add_custom_target(windows_dist_epoch
  COMMAND ${dist_tool} epoch ${PROJECT_SOURCE_DIR} ${epoch_file}
  BYPRODUCTS ${epoch_file}
  COMMENT "Looking up the distribution's time" VERBATIM)

# The folder a user gets: exactly the files the program needs beside each other, and the
# licence. The programs are already stripped (cmake/split_debug_info.cmake).
set(dist_names Quillarbor.exe quillarbor-cli.exe termData.lzma Quillarbor.chm LICENSE)
list(TRANSFORM dist_names PREPEND ${dist_dir}/ OUTPUT_VARIABLE dist_files)
add_custom_command(
  OUTPUT ${dist_files}
  COMMAND ${dist_tool} gather --epoch ${epoch_file} --license ${PROJECT_SOURCE_DIR}/LICENSE
          --out ${dist_dir} $<TARGET_FILE:quillarbor> $<TARGET_FILE:quillarbor-cli>
          ${QUILLARBOR_TERM_DATA} ${QUILLARBOR_CHM}
  DEPENDS quillarbor quillarbor-cli ${QUILLARBOR_TERM_DATA} ${QUILLARBOR_CHM}
          ${PROJECT_SOURCE_DIR}/LICENSE ${epoch_file} windows_dist_epoch
          ${PROJECT_SOURCE_DIR}/scripts/windows_dist.py
  COMMENT "Gathering the Windows program's files" VERBATIM)

add_custom_command(
  OUTPUT ${QUILLARBOR_SETUP}
  COMMAND ${QUILLARBOR_MAKENSIS} -V2 -DVERSION=${QUILLARBOR_VERSION_SHORT}
          -DFILES=${dist_dir} -DICON=${installer_icon} -DOUTFILE=${QUILLARBOR_SETUP}
          ${PROJECT_SOURCE_DIR}/res/installer/quillarbor.nsi
  DEPENDS ${dist_files} quillarbor_ico ${installer_icon}
          ${PROJECT_SOURCE_DIR}/res/installer/quillarbor.nsi
  COMMENT "Making the setup program" VERBATIM)

add_custom_command(
  OUTPUT ${QUILLARBOR_ZIP}
  COMMAND ${dist_tool} zip --epoch ${epoch_file} --out ${QUILLARBOR_ZIP} ${dist_dir}
          ${dist_names}
  DEPENDS ${dist_files} ${epoch_file} windows_dist_epoch
          ${PROJECT_SOURCE_DIR}/scripts/windows_dist.py
  COMMENT "Making the portable zip" VERBATIM)

add_custom_target(windows_dist ALL DEPENDS ${QUILLARBOR_SETUP} ${QUILLARBOR_ZIP})
