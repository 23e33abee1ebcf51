# Run by quillarbor_delay_import (delay_import.cmake) as cmake -P: lists the functions that the
# import library IMPORT exports for DLL (the symbols __imp_<name> of its members) and has
# dlltool make OUT, the same functions with delay-load thunks.
foreach(variable NM DLLTOOL IMPORT DLL OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_delay_import.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND ${NM} --defined-only ${IMPORT} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${IMPORT}")
endif()
string(REGEX MATCHALL "__imp_[A-Za-z0-9_]+" names "${symbols}")
list(REMOVE_DUPLICATES names)
list(TRANSFORM names REPLACE "^__imp_" "")
list(SORT names)
if(NOT names)
  message(FATAL_ERROR "${IMPORT} exports no function")
endif()
list(JOIN names "\n" exports)
set(definitions ${OUT}.def)
file(WRITE ${definitions} "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
# dlltool names the library's symbols after OUT as it is given: by its file name alone, in its
# folder, so that no build folder's path goes into the programs that link it.
get_filename_component(folder ${OUT} DIRECTORY)
get_filename_component(name ${OUT} NAME)
execute_process(COMMAND ${DLLTOOL} --input-def ${definitions} --dllname ${DLL}
                        --output-delaylib ${name}
                WORKING_DIRECTORY ${folder}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUT}")
endif()
