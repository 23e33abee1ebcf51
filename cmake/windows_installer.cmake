# What a Windows user is given: the four files of the program in a folder of their own
# (dist/Quillarbor), the setup program that installs them (makensis, Debian's nsis) and the
# same four files as a portable zip. Included by Packaging.cmake in the Windows build. Where it
# makes them it sets QUILLARBOR_DIST_DIR, QUILLARBOR_SETUP and QUILLARBOR_ZIP, for the
# installer's tests (tests/).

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
set(QUILLARBOR_DIST_DIR ${dist_dir})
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
