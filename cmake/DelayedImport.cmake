# Run with cmake -P: makes a delayed-import library from a system import library. The imports keep their names, and
# the DLL is loaded at the first call of one of its functions instead of when the program starts.
# Takes NM, AR, DLLTOOL, SYSTEM_LIBRARY (the ordinary import library), DLL (its file name) and OUTPUT.
execute_process(COMMAND ${NM} ${SYSTEM_LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)

# Each imported function appears as "00000000 I __imp_NAME"; a 32-bit name carries its leading underscore.
string(REGEX MATCHALL "[0-9a-f]+ I __imp_[^\n]+" rows "${symbols}")
set(definitions "LIBRARY ${DLL}\nEXPORTS\n")
foreach(row ${rows})
    string(REGEX REPLACE "^[0-9a-f]+ I __imp_" "" name "${row}")
    if(name MATCHES "@[0-9]+$")
        string(REGEX REPLACE "^_" "" name "${name}")
    endif()
    string(APPEND definitions "    ${name}\n")
endforeach()
get_filename_component(folder ${OUTPUT} DIRECTORY)
set(definitionFile ${folder}/${DLL}.def)
file(WRITE ${definitionFile} "${definitions}")

file(REMOVE ${OUTPUT})
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${definitionFile} --dllname ${DLL} --output-delaylib ${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)

# Some import libraries also define data, such as the GUIDs of image encoders, which the new library has to carry too.
execute_process(COMMAND ${NM} -A ${SYSTEM_LIBRARY} OUTPUT_VARIABLE located COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL ":[^:\n]+\\.o:[0-9a-f]+ [BDR] " rows "${located}")
set(members "")
foreach(row ${rows})
    string(REGEX REPLACE "^:([^:]+):.*" "\\1" member "${row}")
    list(APPEND members ${member})
endforeach()
list(REMOVE_DUPLICATES members)
if(members)
    execute_process(COMMAND ${AR} x ${SYSTEM_LIBRARY} ${members} WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${AR} rs ${OUTPUT} ${members} WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
endif()
