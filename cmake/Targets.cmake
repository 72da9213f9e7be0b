# The kinds of target. Each takes the .cpp files below its folder, less the subfolders with a CMakeLists.txt of their
# own, unless SOURCES names them. LINKS names the targets and system libraries that it uses.

set(CORVANE_DIST ${PROJECT_BINARY_DIR}/dist)

# Everything under src, without the tests and tools.
add_custom_target(product)

# The product and the other programs that the scenarios run.
add_custom_target(scenarios_tests)
add_dependencies(scenarios_tests product)

# Adds every folder with a CMakeLists.txt below the given ones.
function(corvane_add_folders)
    foreach(top ${ARGN})
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${top}/CMakeLists.txt)
        foreach(list ${lists})
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

macro(_corvane_parse)
    cmake_parse_arguments(ARG "HOT;WINDOWED" "DESCRIPTION" "SOURCES;LINKS;NEEDS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS *.cpp *.def)
        file(GLOB_RECURSE nested CMakeLists.txt)
        list(REMOVE_ITEM nested ${CMAKE_CURRENT_LIST_FILE})
        foreach(list ${nested})
            cmake_path(GET list PARENT_PATH folder)
            file(GLOB_RECURSE foreign ${folder}/*.cpp ${folder}/*.def)
            list(REMOVE_ITEM ARG_SOURCES "" ${foreign})
        endforeach()
    endif()
endmacro()

# One precompiled header serves the product, and a second one the tests.
function(_corvane_precompile name header)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    target_precompile_headers(${name} PRIVATE <${header}>)
endfunction()
_corvane_precompile(precompiled Precompiled.h)
_corvane_precompile(precompiled_for_tests PrecompiledForTests.h)
# GCC 12 crashes when code at -O2 uses a header that was precompiled at -O1.
_corvane_precompile(precompiled_hot Precompiled.h)
target_compile_options(precompiled_hot PRIVATE -O2)

macro(_corvane_configure name header)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} external::windows)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
    if(folder MATCHES "^src/")
        add_dependencies(product ${name})
    else()
        target_include_directories(${name} PRIVATE
            ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/benchmarks)
    endif()
    if(ARG_HOT)
        target_compile_options(${name} PRIVATE -O2)
        target_precompile_headers(${name} REUSE_FROM precompiled_hot)
    else()
        target_precompile_headers(${name} REUSE_FROM ${header})
    endif()
    if(ARG_NEEDS)
        add_dependencies(${name} ${ARG_NEEDS})
    endif()
endmacro()

macro(_corvane_executable name header)
    add_executable(${name} ${ARG_SOURCES})
    _corvane_configure(${name} ${header})
    target_link_libraries(${name} PRIVATE runtime)
    corvane_describe(${name} "${ARG_DESCRIPTION}")
    if(ARG_WINDOWED)
        set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
    endif()
endmacro()

# corvane_library(NAME [HOT] LINKS ...): a static library. HOT code is optimised for speed.
function(corvane_library name)
    _corvane_parse(${ARGN})
    if(NOT ARG_SOURCES)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    _corvane_configure(${name} precompiled)
endfunction()

# corvane_program(NAME [WINDOWED] DESCRIPTION text LINKS ...): NAME.exe, entered at wmain or wWinMain.
function(corvane_program name)
    _corvane_parse(${ARGN})
    _corvane_executable(${name} precompiled)
    target_link_options(${name} PRIVATE -municode)
endfunction()

# corvane_component(NAME [HOT] DESCRIPTION text LINKS ...): NAME.dll, to be loaded at run time.
function(corvane_component name)
    _corvane_parse(${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    _corvane_configure(${name} precompiled)
    target_link_libraries(${name} PRIVATE runtime)
    target_link_options(${name} PRIVATE -Wl,--enable-stdcall-fixup,--kill-at)
    set_target_properties(${name} PROPERTIES PREFIX "" DEFINE_SYMBOL "")
    corvane_describe(${name} "${ARG_DESCRIPTION}")
endfunction()

# corvane_ship(TARGET FILE): the binary is part of the product, signed, in the folder to copy to a Windows PC.
function(corvane_ship target file)
    corvane_sign(${target} ${CORVANE_DIST}/${file})
    # scripts/check-imports reads in the link map which delayed functions the binary calls and what runs at its start.
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/maps)
    target_link_options(${target} PRIVATE -Wl,-Map=${PROJECT_BINARY_DIR}/maps/${file}.map,--cref)
endfunction()

# corvane_test_library(NAME LINKS ...): fakes and drivers that several suites share.
function(corvane_test_library name)
    _corvane_parse(${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    _corvane_configure(${name} precompiled_for_tests)
    target_link_libraries(${name} PUBLIC external::googletest)
endfunction()

# corvane_tests(SUITE LINKS ... [NEEDS targets]): the suite that scripts/test runs as SUITE, in build/tests.
function(corvane_tests suite)
    _corvane_parse(${ARGN})
    _corvane_executable(${suite}_tests precompiled_for_tests)
    target_link_libraries(${suite}_tests PRIVATE test_runner test_support)
    # Tests are compiled far more often than they are worth optimising.
    # At this level GCC 12 mistakes std::wstring(L"") for a read past the end.
    target_compile_options(${suite}_tests PRIVATE -Og -Wno-stringop-overread)
    # With their debugging information every suite would take some hundred megabytes, and a checkout forty of them.
    target_link_options(${suite}_tests PRIVATE -Wl,--strip-debug)
    set_target_properties(${suite}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    set_property(GLOBAL APPEND PROPERTY CORVANE_SUITES ${suite})
endfunction()

# corvane_scenarios_need(TARGET...): binaries beside the product that the scenarios run.
function(corvane_scenarios_need)
    add_dependencies(scenarios_tests ${ARGN})
endfunction()

# corvane_benchmark(NAME LINKS ... [NEEDS targets]): the program, entered at main, that scripts/bench runs as NAME.
function(corvane_benchmark name)
    _corvane_parse(HOT ${ARGN})
    _corvane_executable(${name}_bench precompiled)
    set_target_properties(${name}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
    set_property(GLOBAL APPEND PROPERTY CORVANE_BENCHMARKS ${name})
endfunction()

# corvane_scenario_benchmark(NAME): benchmarks/NAME/NAME.py, which measures the real programs as the scenarios drive
# them, each person on a desktop of their own.
function(corvane_scenario_benchmark name)
    add_custom_target(${name}_bench)
    add_dependencies(${name}_bench scenarios_tests)
    set_property(GLOBAL APPEND PROPERTY CORVANE_BENCHMARKS ${name})
endfunction()

function(_corvane_write_list property file)
    get_property(names GLOBAL PROPERTY ${property})
    list(TRANSFORM names APPEND "\n")
    file(WRITE ${PROJECT_BINARY_DIR}/${file} "" ${names})
endfunction()

# Tells the scripts which suites and benchmarks there are.
function(corvane_list_runnables)
    _corvane_write_list(CORVANE_SUITES tests/suites.txt)
    _corvane_write_list(CORVANE_BENCHMARKS benchmarks/names.txt)
endfunction()
