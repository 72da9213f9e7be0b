# Run with cmake -P: makes a delayed-import library from a system import library. The imports keep their names, and
# the DLL is loaded at the first call of one of its functions instead of when the program starts.
# Takes NM, AR, DLLTOOL, POINTER_SIZE, SYSTEM_LIBRARY (the ordinary import library), DLL (its file name) and OUTPUT;
# with ONLY, a regular expression, just the functions whose names match it are delayed, and the rest are imported as
# the ordinary library has them.
#
# OUTPUT is a linker script that names every function's stub and reads the library of stubs beside it. The linker
# drops the stub of an import that is only called through its __imp_ pointer, as the headers' declarations have it
# called, but here that pointer starts out at the stub, which loads the DLL; so every stub has to stay.
execute_process(COMMAND ${NM} ${SYSTEM_LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)

# Each imported function appears as "00000000 I __imp_NAME"; a 32-bit name carries a leading underscore.
string(REGEX MATCHALL "[0-9a-f]+ I __imp_[^\n]+" rows "${symbols}")
set(definitions "LIBRARY ${DLL}\nEXPORTS\n")
set(stubs "")
foreach(row ${rows})
    string(REGEX REPLACE "^[0-9a-f]+ I __imp_" "" name "${row}")
    if(ONLY)
        string(REGEX REPLACE "^_?([^@]+).*" "\\1" plain "${name}")
        if(NOT plain MATCHES "${ONLY}")
            continue()
        endif()
    endif()
    if(POINTER_SIZE EQUAL 4)
        string(REGEX REPLACE "^_" "" name "${name}")
        string(APPEND stubs "    \"_${name}\"\n")
    else()
        string(APPEND stubs "    \"${name}\"\n")
    endif()
    string(APPEND definitions "    ${name}\n")
endforeach()
get_filename_component(folder ${OUTPUT} DIRECTORY)
get_filename_component(scriptName ${OUTPUT} NAME_WE)
set(definitionFile ${folder}/${DLL}.def)
file(WRITE ${definitionFile} "${definitions}")

set(stubLibrary ${folder}/${scriptName}-stubs.a)
file(REMOVE ${OUTPUT} ${stubLibrary})
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${definitionFile} --dllname ${DLL} --output-delaylib ${stubLibrary}
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "^lib" "" stubLibraryName ${scriptName}-stubs)

if(ONLY)
    # The stubs come first, so the ordinary library gives only the functions that they lack.
    file(WRITE ${OUTPUT} "EXTERN(\n${stubs})\nINPUT(-l${stubLibraryName})\nINPUT(${SYSTEM_LIBRARY})\n")
    return()
endif()

# Some import libraries also hold code or data of their own, such as the GUIDs of image encoders or the fallbacks for
# name lookup, which the new library has to carry too: those are the members that define symbols but import none.
execute_process(COMMAND ${NM} -A ${SYSTEM_LIBRARY} OUTPUT_VARIABLE located COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL ":[^:\n]+\\.o:[0-9a-f]+ [BDRTI] " rows "${located}")
set(members "")
set(importers "")
foreach(row ${rows})
    string(REGEX REPLACE "^:([^:]+):.*" "\\1" member "${row}")
    if(row MATCHES " I $")
        list(APPEND importers ${member})
    else()
        list(APPEND members ${member})
    endif()
endforeach()
list(REMOVE_DUPLICATES members)
if(importers)
    list(REMOVE_ITEM members ${importers})
endif()
if(members)
    execute_process(COMMAND ${AR} x ${SYSTEM_LIBRARY} ${members} WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${AR} rs ${stubLibrary} ${members} WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
endif()

file(WRITE ${OUTPUT} "EXTERN(\n${stubs})\nINPUT(-l${stubLibraryName})\n")
