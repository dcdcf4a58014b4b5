# Every Korvanta QML module is built the same way: its QML files sit in a qml/ folder but are
# served from the module root, so that each file sees the module (its C++ types too) as its
# own folder, and its qmldir lands under build/<preset>/qml/<URI as folders>, the one import
# path the QML linter is given.
#
#   korvanta_add_qml_module(target URI Korvanta.Name
#       [IMPORTS module...] [DEPENDENCIES module...] [SOURCES file...] [QML_FILES qml/File.qml...]
#       [SINGLETONS qml/File.qml...] [RESOURCES file...])
#
# SINGLETONS are among QML_FILES and are marked as singletons.
function(korvanta_add_qml_module target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "URI" "IMPORTS;DEPENDENCIES;SOURCES;QML_FILES;SINGLETONS;RESOURCES")
    if(NOT arg_URI)
        message(FATAL_ERROR "korvanta_add_qml_module(${target}) needs a URI")
    endif()
    foreach(_file IN LISTS arg_QML_FILES)
        get_filename_component(_name "${_file}" NAME)
        set_source_files_properties(${_file} PROPERTIES QT_RESOURCE_ALIAS ${_name})
    endforeach()
    if(arg_SINGLETONS)
        set_source_files_properties(${arg_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
    string(REPLACE "." "/" _folder "${arg_URI}")
    set(_optional)
    foreach(_key IMPORTS DEPENDENCIES SOURCES QML_FILES RESOURCES)
        if(arg_${_key})
            list(APPEND _optional ${_key} ${arg_${_key}})
        endif()
    endforeach()
    qt_add_qml_module(${target}
        URI ${arg_URI}
        VERSION 1.0
        OUTPUT_DIRECTORY ${KORVANTA_QML_DIR}/${_folder}
        ${_optional})
    # Byte code alone compiles in a fraction of the time of the generated C++, and runs every
    # page the same: the development and CI builds take it, releases keep the C++.
    # Each byte-code unit is a data array behind Qt's private QML header, whose templates cost
    # more to instantiate than the array: the module's units compile as one.
    if(NOT KORVANTA_QML_AOT)
        set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
        get_target_property(_sources ${target} SOURCES)
        set(_cache_units)
        foreach(_source IN LISTS _sources)
            if(_source MATCHES "/\\.rcc/qmlcache/${target}_.*\\.cpp$")
                list(APPEND _cache_units ${_source})
            endif()
        endforeach()
        korvanta_write_batches(${target} qml_byte_code 0 ${_cache_units})
    endif()
    # The programs that load the pages import every module's plugin: src/app writes their
    # imports (qml_plugins.h) and their link lists from this record, in the order built.
    string(REPLACE "." "_" _plugin_class "${arg_URI}")
    set_property(GLOBAL APPEND PROPERTY KORVANTA_QML_MODULES ${target})
    set_property(GLOBAL APPEND PROPERTY KORVANTA_QML_PLUGIN_CLASSES ${_plugin_class}Plugin)
endfunction()

# Where every module's qmldir and type information is written.
set(KORVANTA_QML_DIR ${CMAKE_BINARY_DIR}/qml)
