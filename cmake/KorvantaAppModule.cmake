# korvanta_add_app_module(<feature> SOURCES <files>... LIBS <libraries>...)
# A feature's module: the one class that wires the feature into the application (its
# operations, QML singletons, shell entries, settings sections and the seams it fills), built
# as korvanta_<feature>_module. The application's composition links every module declared
# this way; the feature's folder must be added (src/CMakeLists.txt) before src/app.
function(korvanta_add_app_module feature)
    cmake_parse_arguments(PARSE_ARGV 1 _module "" "" "SOURCES;LIBS")
    set(_target korvanta_${feature}_module)
    qt_add_library(${_target} STATIC ${_module_SOURCES})
    target_link_libraries(${_target} PUBLIC korvanta_modularity ${_module_LIBS})
    korvanta_target_defaults(${_target})
    set_property(GLOBAL APPEND PROPERTY KORVANTA_APP_MODULES ${_target})
endfunction()

# korvanta_add_shots(PAGES <function> [PRINTS <function>] ORDER <n> SOURCES <files>...)
# A feature's pictures for the screenshot tool: the sources that define them (its
# <feature>_shots.cpp, see src/app/shots_support.h), compiled into korvanta_shots alone, and
# the functions that list its pages (and its printed documents). The tool declares and calls
# every list recorded here (the generated app/feature_shots.h), lowest ORDER first: it renders
# the pages one after another over one controller, so where a feature's pictures come is
# fixed here rather than left to the order the folders are built in.
function(korvanta_add_shots)
    cmake_parse_arguments(PARSE_ARGV 0 _shots "" "PAGES;PRINTS;ORDER" "SOURCES")
    if(NOT _shots_PAGES OR NOT _shots_ORDER MATCHES "^[0-9]+$" OR _shots_ORDER GREATER 999)
        message(FATAL_ERROR "korvanta_add_shots: PAGES and an ORDER of 0 to 999 are needed")
    endif()
    foreach(_file IN LISTS _shots_SOURCES)
        set_property(GLOBAL APPEND PROPERTY KORVANTA_SHOTS_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/${_file}")
    endforeach()
    # Zero-padded, so that sorting the record as text sorts it by number.
    string(LENGTH "${_shots_ORDER}" _length)
    math(EXPR _pad "3 - ${_length}")
    string(SUBSTRING "000" 0 ${_pad} _zeros)
    set_property(GLOBAL APPEND PROPERTY KORVANTA_SHOTS_LISTS "${_zeros}${_shots_ORDER}:${_shots_PAGES}")
    if(_shots_PRINTS)
        set_property(GLOBAL APPEND PROPERTY KORVANTA_SHOTS_PRINTS "${_zeros}${_shots_ORDER}:${_shots_PRINTS}")
    endif()
endfunction()
