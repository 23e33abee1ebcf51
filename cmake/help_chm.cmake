# Quillarbor.chm, the compiled help for the Windows build's hh.exe: the help pages of
# res/help with a table of contents, a keyword index and full-text search, made by chmcmd
# (Free Pascal's utilities) from a staging folder of its own. Used by the Linux build, which
# tests the file by unpacking it, and by the Windows cross build, which ships it. Sets
# QUILLARBOR_CHM to the file, or to "" where chmcmd is missing.
# The project asks for no binary keyword index: the viewer reads the index from keywords.hhk
# itself, and chmcmd's binary index starts with two bytes it never sets, so that the file would
# differ from one build to the next.
set(help_dir ${PROJECT_SOURCE_DIR}/res/help)
file(STRINGS ${help_dir}/Quillarbor.hhp hhp_lines)
# The pages are the project's [FILES]: one list for the compiler and for the build.
set(chm_pages)
set(in_files FALSE)
foreach(line IN LISTS hhp_lines)
  if(line MATCHES "^\\[")
    set(in_files FALSE)
    if(line STREQUAL "[FILES]")
      set(in_files TRUE)
    endif()
  elseif(in_files AND NOT line STREQUAL "")
    list(APPEND chm_pages ${line})
  endif()
endforeach()
find_program(QUILLARBOR_CHMCMD chmcmd)
if(QUILLARBOR_CHMCMD)
  set(chm_project Quillarbor.hhp contents.hhc keywords.hhk)
  set(chm_stage ${CMAKE_BINARY_DIR}/help-chm)
  set(chm_inputs)
  foreach(file IN LISTS chm_pages chm_project)
    list(APPEND chm_inputs ${help_dir}/${file})
  endforeach()
  set(QUILLARBOR_CHM ${CMAKE_BINARY_DIR}/Quillarbor.chm CACHE INTERNAL "The compiled help")
  add_custom_command(
    OUTPUT ${QUILLARBOR_CHM}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${chm_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${chm_stage}
    COMMAND ${CMAKE_COMMAND} -E copy ${chm_inputs} ${chm_stage}
    # chmcmd reads the files beside the project and writes into the working folder.
    COMMAND ${QUILLARBOR_CHMCMD} --verbosity 0 ${chm_stage}/Quillarbor.hhp
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${chm_inputs}
    COMMENT "Compiling the help into Quillarbor.chm")
  add_custom_target(help_chm ALL DEPENDS ${QUILLARBOR_CHM})
else()
  set(QUILLARBOR_CHM "" CACHE INTERNAL "The compiled help")
  message(STATUS "No chmcmd: Quillarbor.chm left out")
endif()
