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
    uxtheme version wininet winmm wintrust ws2_32 setupapi dxguid)
