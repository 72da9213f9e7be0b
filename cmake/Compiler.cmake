# How all of our code is compiled and linked.

option(CORVANE_CHECKED "Build with library assertions and trap undefined behaviour" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

add_compile_definitions(
    UNICODE _UNICODE NOMINMAX NO_DSHOW_STRSAFE TIXML_USE_STL
    WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0603)

# SSE arithmetic, because layout and shape recognition compare 32-bit floats.
set(flags "-O1 -g1 -gdwarf-4 -msse2 -mfpmath=sse -fstack-protector-strong -fmax-errors=12")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Windows calls back with a stack that is aligned to 4 bytes only.
    string(APPEND flags " -mstackrealign")
endif()
string(APPEND flags " -Wall -Wextra -Werror -Wno-missing-field-initializers")
if(CORVANE_CHECKED)
    string(APPEND flags " -D_GLIBCXX_ASSERTIONS -fsanitize=undefined -fsanitize-undefined-trap-on-error")
endif()
string(APPEND CMAKE_C_FLAGS " ${flags}")
string(APPEND CMAKE_CXX_FLAGS " ${flags}")
string(APPEND CMAKE_RC_FLAGS " --codepage=65001")
# Two resources of one type with one number fail the build, which windres would only warn of.
set(CMAKE_RC_COMPILE_OBJECT
    "/usr/bin/python3 \"${PROJECT_SOURCE_DIR}/cmake/compile_resources.py\" ${CMAKE_RC_COMPILE_OBJECT}")

add_link_options(-static -Wl,--nxcompat,--dynamicbase,--no-insert-timestamp)

# The libraries of one layer may call each other, so their order on the command line must not matter.
foreach(rule LINK_EXECUTABLE CREATE_SHARED_LIBRARY CREATE_SHARED_MODULE)
    string(REPLACE "<LINK_LIBRARIES>" "-Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group"
           CMAKE_CXX_${rule} "${CMAKE_CXX_${rule}}")
endforeach()

# Thin archives only name their objects, which saves copying them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

include_directories(${PROJECT_SOURCE_DIR}/src)
