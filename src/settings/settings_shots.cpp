// The settings page in one and two columns, and each of its own sheets and pickers.
#include "app/shots_support.h"

#include "core/workshop_controller.h"

#include <QtCore/QMetaObject>
#include <QtCore/QVariant>

namespace {

const char* const kSettingsPage = "qrc:/Korvanta/Settings/SettingsPage.qml";

void workshopIdentity(WorkshopController& w)
{
    answered(w);
    w.saveWorkshopIdentity(w.tr(QStringLiteral("مركز النور للصيانة"), QStringLiteral("Al Noor Repair Center")),
                           QStringLiteral("0770 123 4567"), w.tr(QStringLiteral("بغداد، الكرادة"), QStringLiteral("Baghdad, Karrada")),
                           QStringLiteral("al-noor"), false);
    w.updateCountrySelection(QStringLiteral("IQ"));
}

void manualCurrency(WorkshopController& w)
{
    workshopIdentity(w);
    w.updateManualCurrencyCode(QStringLiteral("USD"));
}

// Runs the tile of `key` as a tap does.
std::function<void(QObject&)> openTile(const char* key)
{
    return [key](QObject& root) {
        QMetaObject::invokeMethod(&root, "openTile", Q_ARG(QVariant, QVariant(QString::fromLatin1(key))));
    };
}

// Opens a tile's sheet, then calls `method` on the object named `name` inside it.
std::function<void(QObject&)> openInSheet(const char* key, const char* name, const char* method, QVariant argument = {})
{
    return [=](QObject& root) {
        openTile(key)(root);
        pump(300);
        QObject* target = findNamed(&root, QString::fromLatin1(name));
        if (!target) {
            fprintf(stderr, "shots: no %s in the %s sheet\n", name, key);
            return;
        }
        if (argument.isValid())
            QMetaObject::invokeMethod(target, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(target, method);
    };
}

} // namespace

std::vector<ShotPage> settingsShots()
{
    return {
        {"SettingsPage", kSettingsPage, workshopIdentity, {900, 1366, 1920}, 200, false, nullptr, 1000},
        {"SettingsWorkshopSheet", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 1000, openTile("workshop")},
        {"SettingsLanguageSheet", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 0, openTile("languageTheme")},
        {"SettingsCountrySheet", kSettingsPage, manualCurrency, {1366}, 200, false, nullptr, 0, openTile("countryCurrency")},
        {"SettingsCountryPicker", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 0,
         openInSheet("countryCurrency", "countryPickerSheet", "openFor", QVariant(QStringLiteral("IQ")))},
        {"SettingsCurrencyPicker", kSettingsPage, manualCurrency, {1366}, 200, false, nullptr, 0,
         openInSheet("countryCurrency", "currencyPickerSheet", "openFor", QVariant(QStringLiteral("USD")))},
        {"SettingsColourDialog", kSettingsPage, workshopIdentity, {1366}, 200, false, nullptr, 0,
         openInSheet("workshop", "trackingColourDialog", "open")},
    };
}
