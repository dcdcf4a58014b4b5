/*
 * Reads the store's services, categories, banners and error codes from loosely typed JSON and
 * turns them into searchable, sortable and displayable values. Reading rests on toolsStoreMember,
 * with text and number versions on top that fall back to empty or zero. ToolsStoreCatalog prepares
 * lower-case search text and three sorted index lists once, and filteredServices then walks one of
 * those lists, so a change of filter needs no new sort. The category functions work on a flat list
 * linked by parentId and cope with missing parents and loops. The rest formats amounts, picks
 * banner pictures and maps codes to Arabic and English messages.
 */
#include "tools_store/rules/tools_store_catalog.h"

#include "platform/picture_address.h"

#include <nlohmann/json.hpp>

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

using nlohmann::ordered_json;

// Returns copies of the object elements in their original order, so the result does not depend on
// the source staying alive. Its size can be smaller than the array's.
std::vector<ordered_json> toolsStoreMaps(const ordered_json& value)
{
    std::vector<ordered_json> maps;
    if (!value.is_array())
        return maps;
    maps.reserve(value.size());
    for (const ordered_json& element : value) {
        if (element.is_object())
            maps.push_back(element);
    }
    return maps;
}

namespace {

// Null becomes empty text, and other values that are not strings are written as JSON, so the
// number 42 gives "42" and true gives "true". An id therefore compares equal whether it was sent
// as a number or as a string.
QString textOf(const ordered_json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// Accepts a JSON number or text that reads as one. Anything else, including a value that is not
// finite, becomes 0, so callers can compare and sort the result without meeting NaN.
double numberOf(const ordered_json& value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? number : 0;
    }
    bool ok = false;
    const double number = textOf(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

} // namespace

// Returns a reference into the object, or to one shared null when the key is missing or the value
// is not an object. The object must outlive the reference, so do not keep the result of a call
// made on a temporary.
const ordered_json& toolsStoreMember(const ordered_json& object, const char* key)
{
    static const ordered_json missing;
    if (!object.is_object())
        return missing;
    const auto it = object.find(key);
    return it == object.end() ? missing : *it;
}

QString toolsStoreText(const ordered_json& object, const char* key)
{
    return textOf(toolsStoreMember(object, key));
}

double toolsStoreNumber(const ordered_json& object, const char* key)
{
    return numberOf(toolsStoreMember(object, key));
}

// Stricter than toolsStoreNumber, where an unreadable price turns into 0: here a price that is
// missing, unreadable, zero or negative gives none, so it cannot pass for a free service.
std::optional<double> toolsStoreOrderablePrice(const ordered_json& service)
{
    const ordered_json& price = toolsStoreMember(service, "price");
    double amount = 0;
    if (price.is_number()) {
        amount = price.get<double>();
    } else if (price.is_string()) {
        bool ok = false;
        amount = QString::fromStdString(price.get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(amount) || amount <= 0)
        return std::nullopt;
    // Tries the price against the largest quantity named, and at least 1, so that a total cannot
    // overflow. A price of 1e308 with a maxQuantity of 100 would be infinite and is refused.
    const double largest = std::max({1.0, toolsStoreNumber(service, "minQuantity"), toolsStoreNumber(service, "maxQuantity")});
    if (!std::isfinite(amount * largest))
        return std::nullopt;
    return amount;
}

QPair<QString, QString> toolsStorePriceUnavailable()
{
    return {QStringLiteral("السعر غير متاح"), QStringLiteral("Price unavailable")};
}

ToolsStoreCategory toolsStoreCategoryFrom(const ordered_json& record)
{
    ToolsStoreCategory category;
    category.id = toolsStoreText(record, "id");
    category.parentId = toolsStoreText(record, "parentId");
    category.name = toolsStoreText(record, "name");
    category.imageUrl = outsidePictureAddress(toolsStoreText(record, "imageUrl"));
    bool whole = false;
    // Read through text so that 12 and "12" both work. When the text is not a whole number the
    // field keeps its default.
    const qint64 count = toolsStoreText(record, "serviceCount").trimmed().toLongLong(&whole);
    if (whole)
        category.serviceCount = count;
    const ordered_json& depth = toolsStoreMember(record, "depth");
    if (depth.is_number()) {
        const double value = depth.get<double>();
        // The clamp comes before the cast because converting a double outside the range of int is
        // undefined. 2.9 becomes 2, 7 becomes 3 and -1 becomes 0.
        category.depth = std::isfinite(value) ? int(std::clamp(std::trunc(value), 0.0, 3.0)) : 0;
    }
    return category;
}

std::vector<ToolsStoreCategory> toolsStoreCategories(const ordered_json& list)
{
    std::vector<ToolsStoreCategory> categories;
    if (!list.is_array())
        return categories;
    categories.reserve(list.size());
    for (const ordered_json& element : list) {
        if (element.is_object())
            categories.push_back(toolsStoreCategoryFrom(element));
    }
    return categories;
}

// Gives direct children only, in list order. An empty parentId finds the categories without a
// parent but not those whose parent is absent from the list; rootCategories covers both.
std::vector<ToolsStoreCategory> childCategories(const std::vector<ToolsStoreCategory>& categories, const QString& parentId)
{
    std::vector<ToolsStoreCategory> children;
    for (const ToolsStoreCategory& category : categories) {
        if (category.parentId == parentId)
            children.push_back(category);
    }
    return children;
}

std::vector<ToolsStoreCategory> rootCategories(const std::vector<ToolsStoreCategory>& categories)
{
    // The ids are gathered in a first pass because a parent may stand later in the list than its
    // child.
    QSet<QString> ids;
    for (const ToolsStoreCategory& category : categories)
        ids.insert(category.id);
    std::vector<ToolsStoreCategory> roots;
    for (const ToolsStoreCategory& category : categories) {
        // A category whose parent is not in the list is treated as a root, so it can still be
        // reached.
        if (category.parentId.isEmpty() || !ids.contains(category.parentId))
            roots.push_back(category);
    }
    return roots;
}

// Climbs from the given category through its parents and then reverses the result, so the path
// runs from the root down to the category itself. An unknown id gives an empty path, and a missing
// parent ends the climb with what was found so far.
std::vector<ToolsStoreCategory> categoryPath(const std::vector<ToolsStoreCategory>& categories, const QString& id)
{
    std::vector<ToolsStoreCategory> path;
    if (id.isEmpty())
        return path;
    // The pointers lead into the caller's vector, which does not change during the call. The path
    // itself holds copies.
    QHash<QString, const ToolsStoreCategory*> byId;
    for (const ToolsStoreCategory& category : categories)
        byId.insert(category.id, &category);  // a later duplicate replaces an earlier one
    // Stops a loop of parents. If A names B and B names A, starting at A collects A and B, meets A
    // again and ends, where the climb would otherwise run forever.
    QSet<QString> visited;
    QString current = id;
    while (!current.isEmpty()) {
        const auto found = byId.constFind(current);
        if (found == byId.constEnd() || visited.contains(current))
            break;
        visited.insert(current);
        path.push_back(**found);
        current = (*found)->parentId;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

QString selectedRootCategoryId(const std::vector<ToolsStoreCategory>& categories, const QString& id)
{
    const std::vector<ToolsStoreCategory> path = categoryPath(categories, id);
    return path.empty() ? QString() : path.front().id;
}

ToolsStoreCatalog::ToolsStoreCatalog(const ordered_json& storeData)
{
    const ordered_json& services = toolsStoreMember(storeData, "services");
    if (!services.is_array())
        return;
    m_entries.reserve(services.size());
    for (const ordered_json& service : services) {
        if (!service.is_object())
            continue;
        Entry entry;
        const QString name = toolsStoreText(service, "name");
        entry.lowerName = name.toLower();
        // The blanks keep the end of one field and the start of the next from forming a word that
        // neither contains. Lower-casing here pairs with the lower-cased query in
        // filteredServices.
        entry.searchText =
            (name + u' ' + toolsStoreText(service, "groupName") + u' ' + toolsStoreText(service, "info")).toLower();
        entry.groupId = toolsStoreText(service, "groupId");
        const ordered_json& ids = toolsStoreMember(service, "categoryIds");
        if (ids.is_array()) {
            // The ids go through the same text conversion as category.id, so numeric and text ids
            // match.
            for (const ordered_json& categoryId : ids)
                entry.categoryIds.insert(textOf(categoryId));
        }
        entry.price = toolsStoreNumber(service, "price");
        // Elements that are not objects were skipped above, so an index counts the object
        // elements, as positions in the result of toolsStoreMaps on the same list do.
        m_entries.push_back(std::move(entry));
    }

    // The sorts rearrange lists of indexes and leave m_entries in place, so an index means the
    // same service in each of the three orders.
    std::vector<int> all(m_entries.size());
    for (int i = 0; i < int(all.size()); ++i)
        all[std::size_t(i)] = i;
    const auto byName = [this](int a, int b) {
        return m_entries[std::size_t(a)].lowerName < m_entries[std::size_t(b)].lowerName;
    };
    const auto byPrice = [this, byName](bool ascending) {
        return [this, byName, ascending](int a, int b) {
            const double pa = m_entries[std::size_t(a)].price;
            const double pb = m_entries[std::size_t(b)].price;
            // Equal prices fall back to the name. The comparison is a valid sort order because
            // prices are finite; a NaN would break what std::stable_sort requires.
            if (pa != pb)
                return ascending ? pa < pb : pb < pa;
            // Names run from A upwards in both price orders, because descending swaps only the
            // price comparison and does not reverse the list.
            return byName(a, b);
        };
    };
    // Stable sorting keeps services with equal keys in the order the store sent them.
    m_byName = all;
    std::stable_sort(m_byName.begin(), m_byName.end(), byName);
    m_byPriceAscending = all;
    std::stable_sort(m_byPriceAscending.begin(), m_byPriceAscending.end(), byPrice(true));
    m_byPriceDescending = std::move(all);
    std::stable_sort(m_byPriceDescending.begin(), m_byPriceDescending.end(), byPrice(false));
}

const std::vector<int>& ToolsStoreCatalog::order(ToolsStoreProductSort sort) const
{
    switch (sort) {
    case ToolsStoreProductSort::PriceAscending:
        return m_byPriceAscending;
    case ToolsStoreProductSort::PriceDescending:
        return m_byPriceDescending;
    case ToolsStoreProductSort::Name:
        break;
    }
    // Name order is also the result for a value outside the enum, so a valid list comes back in
    // each case.
    return m_byName;
}

// Returns indexes into catalog.entries(), not services. A service must pass each condition that is
// set, and an empty category, query or price bound is not tested.
std::vector<int> filteredServices(const ToolsStoreCatalog& catalog, const ToolsStoreFilter& filter)
{
    const QString query = filter.query.trimmed().toLower();
    const std::vector<ToolsStoreCatalog::Entry>& entries = catalog.entries();
    std::vector<int> kept;
    kept.reserve(entries.size());
    // Walked in the precomputed order, so what passes is already sorted.
    for (const int i : catalog.order(filter.sort)) {
        const ToolsStoreCatalog::Entry& entry = entries[std::size_t(i)];
        // The category may be the service's group or one of its categoryIds. Subcategories are not
        // looked up, so a service filed under a child alone does not match the parent.
        if (!filter.categoryId.isEmpty() && entry.groupId != filter.categoryId
            && !entry.categoryIds.contains(filter.categoryId))
            continue;
        // Both price bounds are inclusive: with a minimum of 10, a service priced at 10 stays.
        if (filter.minPrice && entry.price < *filter.minPrice)
            continue;
        if (filter.maxPrice && entry.price > *filter.maxPrice)
            continue;
        if (!query.isEmpty() && !entry.searchText.contains(query))
            continue;
        kept.push_back(i);
    }
    return kept;
}

std::optional<double> parseProductPrice(const QString& text)
{
    QString normalized = text.trimmed();
    normalized.remove(u',');
    for (QChar& c : normalized) {
        if (c >= QChar(0x0660) && c <= QChar(0x0669))
            c = QChar(u'0' + (c.unicode() - 0x0660));
        else if (c == QChar(0x066B))
            c = u'.';
    }
    if (normalized.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = normalized.toDouble(&ok);
    // Empty and unreadable text both end as none, so a caller cannot tell them apart from the
    // result.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString toolsStoreFormatAmount(double amount, const QString& currencyCode)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // IQD is shown without decimals and other currencies with two: 1250.7 gives "1,251" for IQD
    // and "1,250.70" for USD.
    const int decimals = currencyCode.trimmed().toUpper() == u"IQD" ? 0 : 2;
    const double value = std::isfinite(amount) ? amount : 0;
    // -0.004 USD first comes out as "-0.00", and reading that text back gives 0, so the minus is
    // dropped. The same locale reads it back, so grouping commas in larger amounts are understood.
    QString text = english.toString(value, 'f', decimals);
    // A negative amount that rounds to zero reads as zero.
    if (text.startsWith(u'-') && english.toDouble(text) == 0)
        text.remove(0, 1);
    return text;
}

double toolsStoreBannerAspectRatio(const ordered_json& banner, bool desktop)
{
    const ordered_json& flag = toolsStoreMember(banner, "hasDesktopImage");
    // The desktop measures are used only when a desktop picture is asked for and the flag is the
    // JSON boolean true.
    const bool wide = desktop && flag.is_boolean() && flag.get<bool>();
    const double width = toolsStoreNumber(banner, wide ? "desktopWidth" : "width");
    const double height = toolsStoreNumber(banner, wide ? "desktopHeight" : "height");
    // Missing sizes read as 0 and end here, before the division.
    if (width <= 0 || height <= 0)
        return wide ? 3.0 : 16.0 / 9.0;
    // The clamp keeps extreme pictures from stretching the layout: a 1000 by 1000 standard banner
    // gets 1.5 instead of 1, and a 4000 by 500 one gets 4 instead of 8.
    return std::clamp(width / height, wide ? 2.2 : 1.5, 4.0);
}

QString toolsStoreBannerImage(const ordered_json& banner, bool desktop)
{
    const ordered_json& flag = toolsStoreMember(banner, "hasDesktopImage");
    // This choice must stay the same as in toolsStoreBannerAspectRatio, or the ratio would belong
    // to a different picture from the one shown.
    const bool wide = desktop && flag.is_boolean() && flag.get<bool>();
    return outsidePictureAddress(toolsStoreText(banner, wide ? "desktopImageUrl" : "imageUrl"));
}

namespace {

// One message shared by one or more codes. The pointers refer to string literals, which live as
// long as the program.
struct ErrorMessage
{
    std::vector<const char*> codes;
    const char16_t* arabic;
    const char16_t* english;
};

// Built on the first call and shared by the lookup and the list of known codes, so a row added
// here reaches both.
const std::vector<ErrorMessage>& errorMessages()
{
    static const std::vector<ErrorMessage> table{
        {{"session_required", "session_invalid"}, u"انتهت جلسة المزامنة. سجّل الدخول مرة أخرى.",
         u"Your sync session expired. Sign in again."},
        {{"request_timeout", "provider_unavailable"}, u"تعذر الوصول إلى المتجر الآن. تحقق من الاتصال وأعد المحاولة.",
         u"The store cannot be reached right now. Check your connection and retry."},
        {{"insufficient_balance"}, u"رصيد الحساب لا يكفي لإكمال الطلب.", u"Your account balance is not enough for this order."},
        {{"purchases_unavailable_on_ios"}, u"إتمام الطلب غير متاح داخل تطبيق iOS حالياً.",
         u"Checkout is not currently available in the iOS app."},
        {{"purchases_disabled"}, u"استقبال الطلبات متوقف مؤقتاً.", u"Checkout is temporarily paused."},
        {{"provider_status_unknown"}, u"تم تسجيل الطلب للمراجعة ولم نكرر إرساله. راجع حالته لاحقاً.",
         u"The order was held for review and was not resent. Check it again later."},
        {{"required_field_missing"}, u"أكمل جميع الحقول المطلوبة.", u"Complete all required fields."},
        {{"invalid_imei"}, u"رقم IMEI غير صحيح. تحقق من أرقامه الخمسة عشر (اطلب ‎*#06#‎ لعرضه).",
         u"This IMEI is not valid. Check its 15 digits (dial *#06# to see it)."},
        {{"purchase_terms_required"}, u"يجب الموافقة على شروط المنتج الرقمي قبل إتمام الطلب.",
         u"You must accept the digital product terms before placing the order."},
        {{"delivery_email_required"}, u"لا يوجد بريد صالح في حساب المزامنة. حدّث بريد الحساب ثم أعد المحاولة.",
         u"Your sync account does not have a valid email. Update it and retry."},
        {{"tools_store_deposit_unavailable", "tools_store_deposit_provider_unavailable"},
         u"الإيداع غير متاح لهذا الحساب حالياً.", u"Deposits are not available for this account right now."},
        {{"tools_store_deposit_amount_invalid"}, u"أدخل مبلغاً صالحاً للإيداع.", u"Enter a valid deposit amount."},
        {{"tools_store_deposit_below_minimum"}, u"المبلغ أقل من الحد الأدنى المسموح.", u"The amount is below the allowed minimum."},
        {{"payment_not_configured", "payment_gateway_unavailable", "payment_status_failed", "payment_url_missing"},
         u"تعذر الاتصال ببوابة الدفع الآن. أعد المحاولة لاحقاً.", u"The payment gateway is unavailable right now. Try again later."},
        {{"payment_currency_not_supported"}, u"طريقة الدفع المحددة لا تدعم عملة هذا الحساب.",
         u"The selected payment method does not support this account currency."},
        {{"country_required", "invalid_country"}, u"اختر دولتك لإكمال التسجيل.", u"Choose your country to complete registration."},
        {{"country_already_selected"}, u"تم تثبيت دولة هذا الحساب مسبقاً. أعد فتح المتجر.",
         u"This account country was already confirmed. Reopen the store."},
    };
    return table;
}

} // namespace

// Matches the code exactly, case included. An unknown or empty code gets the general message at
// the end, so there is text to show in either case.
QPair<QString, QString> toolsStoreErrorMessage(const QString& code)
{
    for (const ErrorMessage& row : errorMessages()) {
        for (const char* known : row.codes) {
            if (code == QLatin1String(known))
                return {QString::fromUtf16(row.arabic), QString::fromUtf16(row.english)};
        }
    }
    return {QStringLiteral("حدث خطأ أثناء الاتصال بالمتجر. أعد المحاولة."),
            QStringLiteral("Something went wrong while contacting the store. Try again.")};
}

bool toolsStoreIsImeiField(const QString& fieldName)
{
    // The word may not touch an ASCII letter on either side, while digits, blanks and underscores
    // are allowed: "IMEI 2" and "imei_number" match, "imeis" does not.
    static const QRegularExpression word(QStringLiteral("(?<![A-Za-z])imei(?![A-Za-z])"),
                                         QRegularExpression::CaseInsensitiveOption);
    return word.match(fieldName).hasMatch();
}

// Lists codes in table order, with those that share a message listed one by one.
QList<QString> toolsStoreKnownErrorCodes()
{
    QList<QString> codes;
    for (const ErrorMessage& row : errorMessages()) {
        for (const char* known : row.codes)
            codes.append(QString::fromLatin1(known));
    }
    return codes;
}

QString toolsStoreAccentColor(int index)
{
    static const char* const palette[] = {"#2563EB", "#0F766E", "#EA580C", "#7C3AED", "#DB2777", "#0891B2"};
    // Wraps any index into 0 to 5. In C++ -1 % 6 is -1, so 6 is added to give 5, and the second
    // remainder brings an index such as 7 from 1 + 6 back to 1.
    const int slot = ((index % 6) + 6) % 6;
    return QString::fromLatin1(palette[slot]);
}
