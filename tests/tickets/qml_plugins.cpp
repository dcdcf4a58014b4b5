// The QML modules the device form loads, imported once for this test binary; the shell's
// own modules are not needed to show the form on its own.
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Korvanta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUi_ItemsPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUiPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_Inventory_PickersPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_Promotions_EnginePlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_TicketsPlugin)
