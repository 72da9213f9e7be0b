# corvane_resources(NAME)
#
# Compiles all .rc files below the current folder into the object library NAME, which a binary must link directly.
# A file that they name as "art/FOLDER/PICTURE.png" (or .bmp, .ico, .cur, .gif) is rendered from FOLDER/PICTURE.svg;
# see render_art.py.
function(corvane_resources name)
    file(GLOB_RECURSE scripts CONFIGURE_DEPENDS *.rc)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS *.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scripts})

    set(text "#include <windows.h>\n#include <commctrl.h>\nLANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n")
    set(pictures "")
    foreach(script ${scripts})
        string(APPEND text "#include \"${script}\"\n")
        file(READ ${script} content)
        string(REGEX MATCHALL "\"art/[^\"]+\"" named "${content}")
        list(APPEND pictures ${named})
    endforeach()
    list(TRANSFORM pictures REPLACE "\"" "")
    list(REMOVE_DUPLICATES pictures)

    set(renderer ${PROJECT_SOURCE_DIR}/cmake/render_art.py)
    foreach(picture ${pictures})
        string(REGEX REPLACE "^art/([^@.]+).*" "${CMAKE_CURRENT_SOURCE_DIR}/\\1.svg" drawing ${picture})
        add_custom_command(OUTPUT ${picture} DEPENDS ${drawing} ${renderer}
                           COMMAND /usr/bin/python3 ${renderer} ${drawing} ${picture} VERBATIM)
    endforeach()
    list(TRANSFORM pictures PREPEND ${CMAKE_CURRENT_BINARY_DIR}/)

    set(combined ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
    file(CONFIGURE OUTPUT ${combined} CONTENT "${text}" @ONLY)
    add_library(${name} OBJECT ${combined} ${pictures})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set(inputs ${scripts} ${headers} ${pictures})
    set_source_files_properties(${combined} PROPERTIES OBJECT_DEPENDS "${inputs}")
endfunction()

# Gives a binary its version resource, and a program also its manifest. A test's stand-in for another binary may set
# CORVANE_DESCRIBED_VERSION and CORVANE_DESCRIBED_NAME for the version and the internal name that it claims.
function(corvane_describe target description)
    if(CORVANE_DESCRIBED_VERSION)
        set(PROJECT_VERSION ${CORVANE_DESCRIBED_VERSION})
    endif()
    set(internalName ${target})
    if(CORVANE_DESCRIBED_NAME)
        set(internalName ${CORVANE_DESCRIBED_NAME})
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL EXECUTABLE)
        set(fileType VFT_APP)
        set(manifest "1 RT_MANIFEST \"${PROJECT_SOURCE_DIR}/cmake/program.manifest\"")
    else()
        set(fileType VFT_DLL)
    endif()
    string(REPLACE "." "," numbers ${PROJECT_VERSION})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${target}.version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc)
endfunction()
