#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The stored forms of settings values and the normalisers that turn any stored text into
// the value the controller holds. All are pure: the controller's settings load and the
// setters share them, so a value read and a value written back always agree.
namespace SettingsValues {

inline constexpr qint64 kBrandColor = 0xFF10B981LL;
inline constexpr qint64 kDefaultTrackingPageColor = 0xFF059669LL;
inline constexpr qint64 kDefaultOnlineStorePrimaryColor = 0xFF0F766ELL;
inline constexpr qint64 kDefaultOnlineStoreAccentColor = 0xFFF59E0BLL;

// A flag whose default is off is on only for "1"; one whose default is on is off only
// for "0" (trimmed either way). Absent reads as the default.
bool readFlag(const std::optional<QString>& stored, bool defaultValue);
// A decimal integer; absent or unreadable gives the default.
qint64 readInteger(const std::optional<QString>& stored, qint64 defaultValue);

QString flagText(bool value);
// Text rules of the rows that keep the stored text as it is, or trimmed.
QString asStored(const QString& value);
QString trimmed(const QString& value);
QString integerText(qint64 value);
// Eight lower-case hexadecimal digits, "ff10b981".
QString colorText(qint64 argb);

// "light", "dark" or "system".
QString normalizeTheme(const QString& value);
// An opaque ARGB value: "#10b981", "10B981", "0xff10b981", a decimal number...; the stored
// alpha is never kept. Blank or unreadable gives `defaultColor`.
qint64 normalizeColorValue(const QString& value, qint64 defaultColor);

// "bluetooth_hid" or "usb_hid".
QString normalizeDesktopBarcodeScannerMode(const QString& value);
// "rated", "later", "never" or empty.
QString normalizeAppRatingPromptStatus(const QString& value);

// The home quick-action keys in their default order.
const QStringList& defaultDashboardQuickActionOrder();
// The given keys that are allowed, first occurrence only, then every allowed key not yet
// taken: always a permutation of `allowed`.
QStringList normalizeDashboardQuickActionOrder(const QStringList& keys,
                                               const QStringList& allowed = defaultDashboardQuickActionOrder());
// A JSON list, or (when the text is not a JSON list) a comma-separated text.
QStringList decodeDashboardQuickActionOrder(const QString& stored);
QString encodeDashboardQuickActionOrder(const QStringList& keys);

// Printer settings: the nearest of 58, 80, 148 and 210 mm (a tie keeps the smaller) and
// the role of the second printer.
int normalizePrinterPaperWidthMm(qint64 widthMm);
QString normalizePrinterRole(const QString& value);

// Lower-case letters, digits and single hyphens, at most 64 characters.
QString normalizeWorkshopStoreSlug(const QString& value);
// The slug a workshop gets when it enters none: its current slug, else its name, else one
// made from the install id, else a fixed one.
QString defaultWorkshopStoreSlug(const QString& currentSlug, const QString& workshopName,
                                 const QString& installId);

// WhatsApp follow-ups: the delay in days (1 to 365) and the set of ticket ids already
// followed up, stored as a sorted JSON list.
int normalizeWhatsappFollowUpDays(qint64 days);
QStringList decodeWhatsappDeviceFollowUpSentTickets(const QString& stored);
QString encodeWhatsappDeviceFollowUpSentTickets(const QStringList& tickets);

// CR LF pairs of a stored note as LF.
QString normalizeLineEnds(const QString& value);

} // namespace SettingsValues
