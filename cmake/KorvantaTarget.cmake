# Shared compile settings for every Korvanta target: warnings on, Qt headers precompiled.
set(KORVANTA_PCH_HEADERS
    <QtCore/QObject>
    <QtCore/QString>
    <QtCore/QStringList>
    <QtCore/QVariant>
    <QtCore/QDateTime>
    <QtCore/QHash>
    <QtCore/QList>
    <QtCore/QDebug>
    <functional>
    <memory>
    <optional>
    <string>
    <vector>)

function(korvanta_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # A record's text reads as a QString temporary: a reference returned to one is an error.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Werror=return-local-addr>
                                             $<$<CXX_COMPILER_ID:Clang>:-Werror=return-stack-address>)
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
    get_target_property(_type ${target} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        target_precompile_headers(${target} PRIVATE ${KORVANTA_PCH_HEADERS})
    endif()
endfunction()
