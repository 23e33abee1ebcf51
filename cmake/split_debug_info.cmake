# quillarbor_split_debug_info(TARGET): after each link, TARGET's program keeps its debug
# information and symbols in PROGRAM.debug beside it and is stripped of them; it names that
# file (and its checksum) in a .gnu_debuglink section, where gdb finds it. What the build
# folder tests is then the very file that ships. Call it where TARGET is made.
#
# objcopy writes a PE file's header anew with the time it runs, or SOURCE_DATE_EPOCH where that
# is set: 0 here, no time, as the linker leaves it (--no-insert-timestamp). The debug file's
# time counts too: the program holds that file's checksum.
function(quillarbor_split_debug_info target)
  set(program $<TARGET_FILE:${target}>)
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug ${program} ${program}.debug
    COMMAND ${objcopy} --strip-all --add-gnu-debuglink=${program}.debug ${program}
    VERBATIM)
endfunction()
