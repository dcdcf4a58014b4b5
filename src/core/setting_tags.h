#pragma once

#include "core/workshop_fields.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// One tag per settings row: `Setting::homeProfitHidden` names the row in saveSetting and
// carries its key (`Setting::homeProfitHidden.key`), so code outside the rows never types a
// key again.
namespace Setting {

#define KORVANTA_SETTING_TAG(T, name, Name, init, storedKey, Codec)                              \
    struct name##_t                                                                              \
    {                                                                                            \
        using Type = T;                                                                          \
        static constexpr const char* key = storedKey;                                            \
    };                                                                                           \
    inline constexpr name##_t name{};
#define KORVANTA_PLAIN_SETTING_TAG(T, name, init, storedKey, Codec) KORVANTA_SETTING_TAG(T, name, , init, storedKey, Codec)

KORVANTA_SETTINGS(KORVANTA_SETTING_TAG)
KORVANTA_PLAIN_SETTINGS(KORVANTA_PLAIN_SETTING_TAG)

#undef KORVANTA_PLAIN_SETTING_TAG
#undef KORVANTA_SETTING_TAG

// The keys of the settings rows, in load order; `writtenBackOnly` leaves out the rows the
// load reads but does not write back.
QStringList keys(bool writtenBackOnly = false);

} // namespace Setting

// Which rows leave this computer. Only a list for now: the import and cloud sync read them.
namespace SettingScope {

// The printer rows stay with the installation: after a backup or a cloud snapshot is
// imported their local values are written back, so a restore never moves another
// computer's printers or sizes onto this one.
inline QStringList installationPrinterKeys()
{
    using namespace Setting;
    return {QString::fromLatin1(selectedPrinterMac.key),
            QString::fromLatin1(selectedDesktopPrinterUrl.key),
            QString::fromLatin1(selectedDesktopPrinterName.key),
            QString::fromLatin1(printerPaperWidthMm.key),
            QString::fromLatin1(printerLabelSizeId.key),
            QString::fromLatin1(printPreviewBeforePrint.key),
            QString::fromLatin1(secondaryPrinterEnabled.key),
            QString::fromLatin1(secondaryPrinterRole.key),
            QString::fromLatin1(secondarySelectedPrinterMac.key),
            QString::fromLatin1(secondarySelectedDesktopPrinterUrl.key),
            QString::fromLatin1(secondarySelectedDesktopPrinterName.key),
            QString::fromLatin1(secondaryPrinterPaperWidthMm.key),
            QString::fromLatin1(secondaryPrinterLabelSizeId.key)};
}

// The printing rows cloud sync carries between installations.
inline QStringList syncedPrintingKeys()
{
    return {QString::fromLatin1(Setting::printReceiptNote.key)};
}

} // namespace SettingScope
