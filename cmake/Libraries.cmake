# The third-party libraries, which scripts/setup builds from the recipes in scripts/libraries.

set(CORVANE_LIBRARIES "" CACHE PATH "Where scripts/setup installed the third-party libraries")
if(NOT EXISTS "${CORVANE_LIBRARIES}/include")
    message(FATAL_ERROR "The third-party libraries are missing: build with scripts/build.")
endif()
include_directories(SYSTEM ${CORVANE_LIBRARIES}/include)
link_directories(${CORVANE_LIBRARIES}/lib)

# Declares the target external::NAME for the archives and system libraries that follow.
function(corvane_external name)
    add_library(external::${name} INTERFACE IMPORTED GLOBAL)
    list(TRANSFORM ARGN PREPEND -l)
    target_link_libraries(external::${name} INTERFACE ${ARGN})
endfunction()

corvane_external(ffmpeg avcodec swscale avutil)
corvane_external(googletest gmock gtest)
corvane_external(jpeg jpeg)
corvane_external(libdeflate deflate)
corvane_external(minizip minizip z)
corvane_external(openssl ssl crypto ws2_32 crypt32)
corvane_external(speexdsp speexdsp)
corvane_external(srtp srtp2)
corvane_external(tinyxml tinyxml)
corvane_external(webrtc webrtc_audio)
target_include_directories(external::webrtc SYSTEM INTERFACE ${CORVANE_LIBRARIES}/include/webrtc)
corvane_external(zlib z)

# Only what a binary calls ends up among its imports.
corvane_external(windows
    comctl32 comdlg32 crypt32 gdiplus imagehlp iphlpapi msimg32 ole32 oleaut32 psapi rpcrt4 secur32 shell32 shlwapi strmiids uuid
    usp10 uxtheme version wininet winmm wintrust ws2_32 setupapi dxguid)

# corvane_delay_load(TARGET NAME [ONLY REGEX]): TARGET loads the system library NAME.dll at its first call into it, not
# when it starts, so that it can run where the library is missing and load it from elsewhere first; with ONLY, just the
# functions whose names match are delayed. A library of the same name placed ahead of the system's in TARGET's search
# path takes the place of -lNAME.
function(corvane_delay_load target name)
    cmake_parse_arguments(ARG "" "ONLY" "" ${ARGN})
    find_library(system_${name} NAMES lib${name}.a REQUIRED)
    set(folder ${PROJECT_BINARY_DIR}/delayed/${target})
    set(library ${folder}/lib${name}.a)
    add_custom_command(OUTPUT ${library}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DAR=${CMAKE_AR} -DDLLTOOL=${CMAKE_DLLTOOL}
                -DPOINTER_SIZE=${CMAKE_SIZEOF_VOID_P} -DSYSTEM_LIBRARY=${system_${name}}
                -DDLL=${name}.dll -DOUTPUT=${library} -DONLY=${ARG_ONLY} -P ${PROJECT_SOURCE_DIR}/cmake/DelayedImport.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/DelayedImport.cmake ${system_${name}}
        VERBATIM)
    add_custom_target(delayed_${name}_for_${target} DEPENDS ${library})
    add_dependencies(${target} delayed_${name}_for_${target})
    target_link_directories(${target} BEFORE PRIVATE ${folder})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${library})
endfunction()
