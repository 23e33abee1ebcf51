# The Windows resource scripts of Quillarbor.exe and quillarbor-cli.exe, from the project's own
# data: the icon's and the strings' numbers from resource_ids.h (and the layer's resources.h),
# the strings' texts from string_table.cpp (the window's script only), the version from
# project(); each program its own manifest and the names in its version block. Sets
# QUILLARBOR_RC_FILE and QUILLARBOR_CLI_RC_FILE (the scripts) and the target quillarbor_ico
# (the icon they need, made by ImageMagick at build time).
set(_res ${CMAKE_CURRENT_SOURCE_DIR})
file(READ ${_res}/resource_ids.h _ids)
file(READ ${PROJECT_SOURCE_DIR}/ui/toolkit/resources.h _layer_ids)
set(_ids "${_ids}\n${_layer_ids}")

# The number of a named identifier: "inline constexpr int NAME = 123;" (or 0x...).
function(_resource_number name out)
  if(NOT _ids MATCHES "constexpr (unsigned|int) ${name} = (0x[0-9A-Fa-f]+|[0-9]+);")
    message(FATAL_ERROR "res: no number for ${name} in resource_ids.h or resources.h")
  endif()
  math(EXPR number "${CMAKE_MATCH_2}" OUTPUT_FORMAT DECIMAL)
  set(${out} ${number} PARENT_SCOPE)
endfunction()

_resource_number(IDR_MAINFRAME QUILLARBOR_IDR_MAINFRAME)

# Every row {NAME, "text"} of the string table; rc reads C's escapes the same way.
file(READ ${_res}/string_table.cpp _strings)
string(REGEX MATCHALL "{[A-Z_]+, \"([^\"\\\\]|\\\\.)*\"}" _rows "${_strings}")
set(QUILLARBOR_RC_STRINGS "")
foreach(row IN LISTS _rows)
  string(REGEX MATCH "{([A-Z_]+), (\".*\")}" _ "${row}")
  _resource_number(${CMAKE_MATCH_1} number)
  string(APPEND QUILLARBOR_RC_STRINGS "  ${number}, ${CMAKE_MATCH_2}\n")
endforeach()
if(NOT QUILLARBOR_RC_STRINGS)
  message(FATAL_ERROR "res: no strings found in string_table.cpp")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_res}/resource_ids.h ${_res}/string_table.cpp
             ${PROJECT_SOURCE_DIR}/ui/toolkit/resources.h)

# The icon: the 16 and 32 px images the Linux build draws too, and the larger ones.
find_program(QUILLARBOR_CONVERT convert REQUIRED)
set(QUILLARBOR_ICON_FILE ${CMAKE_CURRENT_BINARY_DIR}/quillarbor.ico)
set(_icon_images)
foreach(size 16 32 48 64 128)
  list(APPEND _icon_images ${_res}/icons/quillarbor-${size}.png)
endforeach()
add_custom_command(OUTPUT ${QUILLARBOR_ICON_FILE}
                   COMMAND ${QUILLARBOR_CONVERT} ${_icon_images} ${QUILLARBOR_ICON_FILE}
                   DEPENDS ${_icon_images}
                   COMMENT "Making quillarbor.ico from res/icons")
add_custom_target(quillarbor_ico DEPENDS ${QUILLARBOR_ICON_FILE})

# One program's script and manifest: rc_* are the template's per-program values.
function(_resource_script out manifest_template file_name internal_name description string_table)
  set(rc_manifest ${CMAKE_CURRENT_BINARY_DIR}/${internal_name}.manifest)
  set(rc_file_name ${file_name})
  set(rc_internal_name ${internal_name})
  set(rc_description ${description})
  set(rc_string_table "${string_table}")
  configure_file(${_res}/windows/${manifest_template} ${rc_manifest} @ONLY)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${internal_name}.rc)
  configure_file(${_res}/windows/quillarbor.rc.in ${script} @ONLY)
  set_source_files_properties(${script} PROPERTIES
                              OBJECT_DEPENDS "${QUILLARBOR_ICON_FILE};${rc_manifest}")
  set(${out} ${script} PARENT_SCOPE)
endfunction()

_resource_script(QUILLARBOR_RC_FILE quillarbor.manifest.in Quillarbor.exe Quillarbor
                 "${PROJECT_DESCRIPTION}"
                 "\nSTRINGTABLE\nBEGIN\n${QUILLARBOR_RC_STRINGS}END\n")
_resource_script(QUILLARBOR_CLI_RC_FILE quillarbor-cli.manifest.in quillarbor-cli.exe
                 quillarbor-cli "Quillarbor command-line companion" "")
