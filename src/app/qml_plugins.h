#pragma once

// The QML modules are static libraries, so a program that loads their QML imports their
// plugins itself. The application, the screenshot tool and the view tests include this in
// exactly one file each and link korvanta_qml_plugins; a new module is added here once.
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Korvanta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUi_ItemsPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUiPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_DesktopPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_Inventory_PickersPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_Promotions_EnginePlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_TicketsPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_InventoryPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_ReceivablesPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_Retail_EnginePlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_RetailPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_ReportsPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_Reports_WorkflowPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_Reports_TechniciansPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_InspectionPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_RatesPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppPlugin)
