/*
 * Links the static Korvanta_Desktop QML plugin into the binary built with it.
 */
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Korvanta_DesktopPlugin)
