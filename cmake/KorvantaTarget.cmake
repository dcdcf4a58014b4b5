# Shared compile settings for every Korvanta target: warnings on, one precompiled header.
#
# The header below is compiled once, by korvanta_pch, and every target reuses it: the standard
# library, Qt and QCoro headers that nearly every unit reads cost several CPU-seconds a unit
# when parsed, and a header per target cost as much again seventy times over. JSON's full
# header stays out: its templates are instantiated again in every unit that includes it, even
# from a precompiled header (about two CPU-seconds each), so only the units that parse or write
# JSON include it; the others see its declarations. The reuse needs one set of code-generation
# flags for everything, so executables are compiled as position-independent code like the
# libraries (they still link as position-independent executables). clang's precompiled headers refuse command-line macros that differ between
# targets, so a clang build (the fuzzer's) keeps one header per target.
set(KORVANTA_PCH_HEADERS
    <QtCore/QObject>
    <QtCore/QString>
    <QtCore/QStringList>
    <QtCore/QVariant>
    <QtCore/QDateTime>
    <QtCore/QHash>
    <QtCore/QList>
    <QtCore/QMap>
    <QtCore/QSet>
    <QtCore/QPointer>
    <QtCore/QSharedPointer>
    <QtCore/QTimer>
    <QtCore/QCoreApplication>
    <QtCore/QDebug>
    <QtGui/QColor>
    <QtQml/qqmlregistration.h>
    <QCoro/QCoroTask>
    <nlohmann/json_fwd.hpp>
    <algorithm>
    <array>
    <functional>
    <map>
    <memory>
    <optional>
    <ranges>
    <span>
    <string>
    <unordered_map>
    <variant>
    <vector>)

# clang names its precompiled header as "-Xclang -include -Xclang <absolute path>", which ccache
# cannot make relative, so a clang tree in another checkout misses the cache on every unit that
# uses one: the fuzz preset (a dozen units) compiles without.
option(KORVANTA_PCH "Compile with a precompiled header" ON)
option(KORVANTA_SHARED_PCH "Compile the precompiled header once and reuse it in every target" ON)
if(NOT KORVANTA_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(KORVANTA_SHARED_PCH OFF)
endif()

function(korvanta_compile_flags target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # A record's text reads as a QString temporary: a reference returned to one is an error.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Werror=return-local-addr>
                                             $<$<CXX_COMPILER_ID:Clang>:-Werror=return-stack-address>)
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

if(KORVANTA_SHARED_PCH AND NOT TARGET korvanta_pch)
    file(WRITE ${CMAKE_BINARY_DIR}/korvanta_pch/korvanta_pch.cpp
        "// The one unit of the target that compiles the shared precompiled header.\n")
    add_library(korvanta_pch STATIC ${CMAKE_BINARY_DIR}/korvanta_pch/korvanta_pch.cpp)
    target_link_libraries(korvanta_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Qml QCoro6::Core nlohmann_json::nlohmann_json)
    set_target_properties(korvanta_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
    korvanta_compile_flags(korvanta_pch)
    target_precompile_headers(korvanta_pch PRIVATE ${KORVANTA_PCH_HEADERS})
endif()

# Unity batches: a target's own sources compile a few at a time as one unit, so that the headers,
# the templates they instantiate and the inline code they emit are compiled once a batch rather
# than once a file. The batch files are written here rather than by CMake's own unity build,
# because they name their sources by paths relative to the batch, so that a clone of the tree in
# another folder produces the same units and ccache serves it. Generated sources stay apart,
# but for the QML byte code (korvanta_add_qml_module batches it), and so does a source that
# includes its own moc output. A source that cannot share a unit (a file-local name that another
# file of the target also defines) sets SKIP_UNITY_BUILD_INCLUSION.
option(KORVANTA_UNITY "Compile each target's own sources in batches, one unit a batch" OFF)
# Every preset turns KORVANTA_UNITY on, so each compiles the very units the ci build compiled and
# CI proves them all. A tree configured with it off compiles the application's sources one by
# one; this keeps its tests and benchmarks in the batches CI compiled.
set(KORVANTA_TESTS_OPTIMIZE "" CACHE STRING
    "Optimisation flags for the test programs' own sources (empty: the build type's)")
option(KORVANTA_UNITY_TESTS "Compile the tests' and benchmarks' own sources in batches" ${KORVANTA_UNITY})
# Sources (from the source root) that keep a unit of their own: each defines a file-local name,
# or sets a macro, that another source of its target also defines.
set(KORVANTA_UNITY_ALONE)
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/unity-alone.txt" _alone REGEX "^[^#]")
foreach(_file IN LISTS _alone)
    string(STRIP "${_file}" _file)
    list(APPEND KORVANTA_UNITY_ALONE "${PROJECT_SOURCE_DIR}/${_file}")
endforeach()
set(KORVANTA_UNITY_BATCH 8 CACHE STRING "How many sources a unity batch holds")

# korvanta_write_batches(target name size file...): the files, absolute, in batches of `size`
# (0: one batch), each batch a source of the target written under the target's build folder;
# the files themselves stay listed but are no longer compiled on their own.
function(korvanta_write_batches target name size)
    set(_files ${ARGN})
    list(REMOVE_DUPLICATES _files)
    list(LENGTH _files _total)
    if(_total LESS 2)
        return()
    endif()
    if(size LESS_EQUAL 0)
        set(size ${_total})
    endif()
    set(_folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity")
    math(EXPR _last "${_total} - 1")
    set(_text "")
    foreach(_position RANGE ${_last})
        list(GET _files ${_position} _file)
        file(RELATIVE_PATH _relative "${_folder}" "${_file}")
        string(APPEND _text "#include \"${_relative}\"\n")
        math(EXPR _filled "(${_position} + 1) % ${size}")
        if(_filled EQUAL 0 OR _position EQUAL _last)
            math(EXPR _index "${_position} / ${size}")
            set(_batch "${_folder}/${name}_${_index}.cpp")
            set(_content "// Generated: one unit of the target's sources.\n${_text}")
            set(_old "")
            if(EXISTS "${_batch}")
                file(READ "${_batch}" _old)
            endif()
            if(NOT _old STREQUAL _content)
                file(WRITE "${_batch}" "${_content}")
            endif()
            target_sources(${target} PRIVATE "${_batch}")
            set_source_files_properties("${_batch}" PROPERTIES SKIP_AUTOGEN ON)
            set(_text "")
        endif()
    endforeach()
    set_source_files_properties(${_files} PROPERTIES HEADER_FILE_ONLY ON KORVANTA_IN_BATCH ON)
endfunction()

function(korvanta_unity_batches target)
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_source_dir ${target} SOURCE_DIR)
    set(_own)
    foreach(_source IN LISTS _sources)
        if(NOT _source MATCHES "\\.cpp$" OR _source MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(_path "${_source}" ABSOLUTE BASE_DIR "${_source_dir}")
        string(FIND "${_path}" "${CMAKE_BINARY_DIR}/" _in_build)
        if(_in_build EQUAL 0)
            continue()
        endif()
        get_source_file_property(_skip "${_path}" SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(_batched "${_path}" KORVANTA_IN_BATCH)
        get_source_file_property(_header_only "${_path}" HEADER_FILE_ONLY)
        list(FIND KORVANTA_UNITY_ALONE "${_path}" _alone_index)
        if(_skip OR (_header_only AND NOT _batched) OR _alone_index GREATER -1)
            continue()
        endif()
        file(STRINGS "${_path}" _own_moc REGEX "^#include \"[^\"]*\\.moc\"")
        if(_own_moc)
            continue()
        endif()
        list(APPEND _own "${_path}")
    endforeach()
    korvanta_write_batches(${target} batch ${KORVANTA_UNITY_BATCH} ${_own})
endfunction()

# Warnings as errors in the project's own units, so that a new warning fails the build that
# brings it (the ci preset sets it). Generated units (moc, rcc, qmlcachegen, the QML type
# registrations and plugins) keep theirs as warnings: their code is not ours to change, and
# third-party headers are read as system headers, which warn in no unit.
option(KORVANTA_WERROR "Make a warning in the project's own sources an error" OFF)

# korvanta_warnings_as_errors(target): -Werror on each of the target's sources from the source
# tree, and on its unity batches (which include only those); none on the generated ones.
function(korvanta_warnings_as_errors target)
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_source_dir ${target} SOURCE_DIR)
    foreach(_source IN LISTS _sources)
        if(NOT _source MATCHES "\\.cpp$" OR _source MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(_path "${_source}" ABSOLUTE BASE_DIR "${_source_dir}")
        string(FIND "${_path}" "${CMAKE_BINARY_DIR}/" _in_build)
        if(_in_build EQUAL 0 AND NOT _path MATCHES "/${target}_unity/batch_[0-9]+\\.cpp$")
            continue()
        endif()
        get_source_file_property(_options "${_path}" COMPILE_OPTIONS)
        if(NOT _options OR NOT "-Werror" IN_LIST _options)
            set_property(SOURCE "${_path}" APPEND PROPERTY COMPILE_OPTIONS -Werror)
        endif()
    endforeach()
endfunction()

function(korvanta_target_defaults target)
    korvanta_compile_flags(${target})
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
        return()
    endif()
    if(KORVANTA_SHARED_PCH)
        if(_type STREQUAL "EXECUTABLE")
            # Same code generation as the header's; the last -f option of the kind wins.
            target_compile_options(${target} PRIVATE -fPIC)
        endif()
        # The header's own includes, in case a unit is compiled without it (a stale header).
        target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Qml QCoro6::Core nlohmann_json::nlohmann_json)
        target_precompile_headers(${target} REUSE_FROM korvanta_pch)
    elseif(KORVANTA_PCH)
        target_precompile_headers(${target} PRIVATE ${KORVANTA_PCH_HEADERS})
    endif()
    get_target_property(_target_dir ${target} SOURCE_DIR)
    string(FIND "${_target_dir}/" "${PROJECT_SOURCE_DIR}/tests/" _in_tests)
    string(FIND "${_target_dir}/" "${PROJECT_SOURCE_DIR}/bench/" _in_bench)
    if(_in_tests EQUAL 0 AND KORVANTA_TESTS_OPTIMIZE)
        # The test programs' own code need not be fast, only the libraries they test: compiled
        # at -Og it costs about a third less to build. It comes after the build type's -O2 on
        # the command line, so it wins; the shared precompiled header stays valid (both levels
        # define __OPTIMIZE__).
        target_compile_options(${target} PRIVATE ${KORVANTA_TESTS_OPTIMIZE})
    endif()
    if(KORVANTA_UNITY OR (KORVANTA_UNITY_TESTS AND (_in_tests EQUAL 0 OR _in_bench EQUAL 0)))
        korvanta_unity_batches(${target})
    endif()
    if(KORVANTA_WERROR)
        korvanta_warnings_as_errors(${target})
    endif()
endfunction()
