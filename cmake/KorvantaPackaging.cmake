# Installation layout and the Debian package.
#
# `cmake --install` puts the application in the usual places under the prefix; `cpack -G DEB`
# from a configured build tree packs the same install into korvanta_<version>_<arch>.deb.
# Korvanta's own QML modules are compiled into the binary's resources, so nothing of them is
# installed; what the binary needs at run time are the system's Qt libraries and QML modules.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME "korvanta")
set(CPACK_PACKAGE_VENDOR "Korvanta")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Repair tickets, customers, spare parts and cashier for phone-repair workshops")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvanta keeps a phone-repair workshop's repair tickets, customers, installments, debts,\
 expenses, spare parts and retail cashier in one local SQLite database, in Arabic, English or\
 Sorani Kurdish.")
set(CPACK_PACKAGE_CONTACT "Korvanta developers")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
# The binary is built with debug information in CI; the package needs none of it.
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR "DEB")
endif()
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the binary links (Qt, QCoro, QtKeychain, ICU, libphonenumber, SQLite) are found by
# dpkg-shlibdeps. What it cannot see are the pieces Qt loads by name at run time: the QML modules
# the pages import (and the ones those import in turn, the Basic style's templates among them)
# and the SVG image plugin the icons are drawn with. The packaging check in scripts/test resolves
# every QML import of src/ to its Debian package and fails when one is missing here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(KORVANTA_RUNTIME_PACKAGES
    qml6-module-qtqml
    qml6-module-qtqml-models
    qml6-module-qtqml-workerscript
    qml6-module-qtquick
    qml6-module-qtquick-controls
    qml6-module-qtquick-templates
    qml6-module-qtquick-layouts
    qml6-module-qtquick-shapes
    qml6-module-qtquick-window
    qml6-module-qtquick-dialogs
    # Qt's own file dialog, which QtQuick.Dialogs loads by name wherever the desktop offers no
    # dialog of its own (the picture pickers), lists the folder with this module.
    qml6-module-qt-labs-folderlistmodel
    libqt6svg6)
list(JOIN KORVANTA_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
