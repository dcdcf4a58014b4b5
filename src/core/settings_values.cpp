/*
 * Converts settings between stored text and the values held in memory, keeping no changing state
 * between calls. Absent or unreadable input ends in a default or a fixed fallback, so no failure
 * is reported to the caller. The normalisers fold loose input onto a small set of accepted forms.
 * Lists are written as JSON and read back through one depth-limited parser, and the quick actions
 * also accept comma-separated text.
 */
#include "core/settings_values.h"

#include "data/json_limits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace SettingsValues {

// Only the digit opposite to the default can change the result, so unexpected text such as "yes"
// gives the default, whichever it is.
bool readFlag(const std::optional<QString>& stored, bool defaultValue)
{
    if (!stored)
        return defaultValue;
    const QString text = stored->trimmed();
    return defaultValue ? text != QLatin1String("0") : text == QLatin1String("1");
}

qint64 readInteger(const std::optional<QString>& stored, qint64 defaultValue)
{
    if (!stored)
        return defaultValue;
    bool ok = false;
    // A number beyond the qint64 range also clears ok, so it reads as the default rather than as a
    // clipped value.
    const qint64 value = stored->trimmed().toLongLong(&ok);
    return ok ? value : defaultValue;
}

QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString asStored(const QString& value)
{
    return value;
}

QString trimmed(const QString& value)
{
    return value.trimmed();
}

QString integerText(qint64 value)
{
    return QString::number(value);
}

QString colorText(qint64 argb)
{
    // The mask keeps the low 32 bits, so a negative value prints without a sign, and zero padding
    // holds the width: 0x10B981 gives "0010b981".
    return QStringLiteral("%1").arg(quint32(argb & 0xFFFFFFFFLL), 8, 16, QLatin1Char('0'));
}

QString normalizeTheme(const QString& value)
{
    const QString text = value.trimmed().toLower();
    if (text == QLatin1String("light") || text == QLatin1String("dark") || text == QLatin1String("system"))
        return text;
    return QStringLiteral("system");
}

qint64 normalizeColorValue(const QString& value, qint64 defaultColor)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return defaultColor;
    QString hex = trimmed;
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    // A bare "#" or "0x" leaves nothing to parse here, fails the decimal attempt on the original
    // text as well, and so ends at defaultColor.
    if (hex.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        hex.remove(0, 2);
    bool ok = false;
    qint64 parsed = hex.toLongLong(&ok, 16);
    if (!ok || hex.isEmpty()) {
        parsed = trimmed.toLongLong(&ok, 10);
        if (!ok)
            return defaultColor;
    }
    // The low 24 bits survive and alpha is forced to FF, so "#8010b981" and "#10b981" both become
    // 0xFF10B981.
    return (parsed & 0xFFFFFFLL) | 0xFF000000LL;
}

QString normalizeDesktopBarcodeScannerMode(const QString& value)
{
    const QString text = value.trimmed().toLower();
    if (text == QLatin1String("bluetooth_hid") || text == QLatin1String("bluetooth") || text == QLatin1String("bt"))
        return QStringLiteral("bluetooth_hid");
    return QStringLiteral("usb_hid");
}

QString normalizeAppRatingPromptStatus(const QString& value)
{
    const QString text = value.trimmed().toLower();
    if (text == QLatin1String("rated") || text == QLatin1String("later") || text == QLatin1String("never"))
        return text;
    return QString();
}

// These strings are also the keys written to storage: renaming one makes the old spelling unknown,
// so its saved position is lost and the new name is appended. The list is built once, on first
// use, and shared by reference.
const QStringList& defaultDashboardQuickActionOrder()
{
    static const QStringList order = {
        QStringLiteral("cashier"),      QStringLiteral("storehouse"),    QStringLiteral("spareParts"),
        QStringLiteral("assemblies"),   QStringLiteral("productLocations"), QStringLiteral("debts"),
        QStringLiteral("installments"), QStringLiteral("expenses"),      QStringLiteral("whatsapp"),
        QStringLiteral("raffles"),      QStringLiteral("discounts"),     QStringLiteral("trackingPage"),
        QStringLiteral("tivrano"),      QStringLiteral("aiWorkflow"),    QStringLiteral("warranties"),
        QStringLiteral("onlineStore"),  QStringLiteral("toolsStore"),    QStringLiteral("compatibility"),
    };
    return order;
}

// With a, b, c allowed, the keys "c", " a ", "c", "x" give c, a, b. Matching is case-sensitive
// after trimming.
QStringList normalizeDashboardQuickActionOrder(const QStringList& keys, const QStringList& allowed)
{
    QStringList result;
    result.reserve(allowed.size());
    for (const QString& raw : keys) {
        const QString key = raw.trimmed();
        if (allowed.contains(key) && !result.contains(key))
            result.append(key);
    }
    // Appending what is left lets an order saved before a key existed still show that key, after
    // the saved ones.
    for (const QString& key : allowed) {
        if (!result.contains(key))
            result.append(key);
    }
    return result;
}

namespace {

// The text form of a JSON element, as a list element that is not a string is still a key
// candidate (it is then dropped as unknown unless it spells one).
QString jsonElementText(const nlohmann::ordered_json& element)
{
    if (element.is_string())
        return QString::fromStdString(element.get<std::string>());
    if (element.is_null())
        return QStringLiteral("null");
    return QString::fromStdString(element.dump());
}

// A stored text nested past the limit reads as no JSON at all, so a store that already holds
// one still starts (a full parse of it, or a dump of its elements, would run off the stack).
std::optional<nlohmann::ordered_json> parseJson(const QString& text)
{
    // The bytes need a named owner because the string_view only borrows them during the parse.
    const QByteArray utf8 = text.toUtf8();
    return parseJsonTextInValue(std::string_view(utf8.constData(), size_t(utf8.size())));
}

} // namespace

QStringList decodeDashboardQuickActionOrder(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return defaultDashboardQuickActionOrder();
    const auto parsed = parseJson(text);
    QStringList keys;
    if (parsed && parsed->is_array()) {
        for (const auto& element : *parsed)
            keys.append(jsonElementText(element));
    } else {
        // Valid JSON that is not an array lands here too; pieces that match no key are dropped by
        // the normaliser below.
        keys = text.split(QLatin1Char(','));
    }
    return normalizeDashboardQuickActionOrder(keys);
}

QString encodeDashboardQuickActionOrder(const QStringList& keys)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Normalising before writing means the stored list is complete and free of unknown keys, even
    // when the caller passes a partial one.
    for (const QString& key : normalizeDashboardQuickActionOrder(keys))
        list.push_back(key.toStdString());
    return QString::fromStdString(list.dump());
}

int normalizePrinterPaperWidthMm(qint64 widthMm)
{
    static constexpr int kWidths[] = {58, 80, 148, 210};
    int best = kWidths[0];
    qint64 bestDistance = std::abs(widthMm - best);
    for (int width : kWidths) {
        const qint64 distance = std::abs(widthMm - width);
        // The strict comparison, with widths in ascending order, settles ties: 69 is 11 away from
        // both 58 and 80 and stays 58.
        if (distance < bestDistance) {
            best = width;
            bestDistance = distance;
        }
    }
    return best;
}

QString normalizePrinterRole(const QString& value)
{
    const QString text = value.trimmed().toLower();
    if (text == QLatin1String("receipts") || text == QLatin1String("receipt"))
        return QStringLiteral("receipts");
    return QStringLiteral("labels");
}

// A separator is only remembered, and written once the next accepted character arrives, so runs
// collapse and none leads or trails: "My_ Shop & Co!" gives "my-shop-co". Letters outside a to z
// are dropped, so a name in another script can give an empty slug.
QString normalizeWorkshopStoreSlug(const QString& value)
{
    QString slug;
    slug.reserve(value.size());
    bool pendingHyphen = false;
    for (const QChar c : value.trimmed().toLower()) {
        if (c.isSpace() || c == QLatin1Char('_') || c == QLatin1Char('-')) {
            pendingHyphen = true;
            continue;
        }
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!allowed)
            continue;
        if (pendingHyphen && !slug.isEmpty())
            slug.append(QLatin1Char('-'));
        pendingHyphen = false;
        slug.append(c);
    }
    if (slug.size() > 64)
        slug.truncate(64);
    // Cutting at 64 can leave a hyphen as the last character, which the loop above would not have
    // produced.
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return slug;
}

QString defaultWorkshopStoreSlug(const QString& currentSlug, const QString& workshopName, const QString& installId)
{
    const QString current = normalizeWorkshopStoreSlug(currentSlug);
    if (!current.isEmpty())
        return current;
    const QString fromName = normalizeWorkshopStoreSlug(workshopName);
    if (!fromName.isEmpty())
        return fromName;
    QString letters;
    for (const QChar c : installId.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            letters.append(c);
        // Ten accepted characters are enough: "AB12-CD34-EF56" gives "shop-ab12cd34ef", its
        // hyphens being skipped without counting.
        if (letters.size() == 10)
            break;
    }
    if (!letters.isEmpty())
        return QStringLiteral("shop-") + letters;
    return QStringLiteral("korvanta-store");
}

int normalizeWhatsappFollowUpDays(qint64 days)
{
    // Clamping happens in 64 bits, before narrowing, so a huge stored number becomes 365 instead
    // of wrapping; 0 and negatives become 1.
    return int(std::clamp<qint64>(days, 1, 365));
}

QStringList decodeWhatsappDeviceFollowUpSentTickets(const QString& stored)
{
    const auto parsed = parseJson(stored.trimmed());
    if (!parsed || !parsed->is_array())
        return {};
    // The set removes duplicates and sorts as text, so "10" comes before "9".
    std::set<QString> tickets;
    for (const auto& element : *parsed) {
        // A null element becomes empty and is skipped below, where jsonElementText would have made
        // it a ticket called "null"; a number such as 42 is kept as "42".
        const QString id = (element.is_string() ? QString::fromStdString(element.get<std::string>())
                                                : element.is_null() ? QString() : jsonElementText(element))
                               .trimmed();
        if (!id.isEmpty())
            tickets.insert(id);
    }
    return QStringList(tickets.begin(), tickets.end());
}

QString encodeWhatsappDeviceFollowUpSentTickets(const QStringList& tickets)
{
    std::set<QString> sorted;
    for (const QString& id : tickets) {
        if (!id.trimmed().isEmpty())
            sorted.insert(id);
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& id : sorted)
        list.push_back(id.toStdString());
    return QString::fromStdString(list.dump());
}

QString normalizeLineEnds(const QString& value)
{
    QString text = value;
    // Only the pair is replaced, so a CR standing alone stays in the text.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace SettingsValues
