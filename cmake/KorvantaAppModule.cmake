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

# korvanta_add_shots(<files>...): a feature's pictures for the screenshot tool (its
# <feature>_shots.cpp, see src/app/shots_support.h), compiled into korvanta_shots alone.
function(korvanta_add_shots)
    foreach(_file IN LISTS ARGN)
        set_property(GLOBAL APPEND PROPERTY KORVANTA_SHOTS_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/${_file}")
    endforeach()
endfunction()
