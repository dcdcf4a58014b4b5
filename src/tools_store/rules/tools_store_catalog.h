#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <vector>

// The tools store's catalog as the backend sends it: no typed records are kept beyond what the
// filters need, and ids are compared as text (the number 7 and the text "7" are one id).

// Every element of a JSON list that is an object, in order; anything else gives none.
std::vector<nlohmann::ordered_json> toolsStoreMaps(const nlohmann::ordered_json& value);

// A member as text: a text as it is, a number or a boolean as JSON writes it, missing or null
// as empty.
// The member `key` of an object, or a null value when it is missing or `object` is not one.
const nlohmann::ordered_json& toolsStoreMember(const nlohmann::ordered_json& object, const char* key);
QString toolsStoreText(const nlohmann::ordered_json& object, const char* key);
// A member read as a real number from its text; 0 when it does not read as a finite number.
double toolsStoreNumber(const nlohmann::ordered_json& object, const char* key);

// The unit price a service can be ordered at: a finite amount above zero, given as a number or
// a numeric text, whose total at the service's largest quantity is finite too. None for a
// negative price, for zero (nothing in the store is given away: every order is charged from the
// wallet, so a zero is a price that did not arrive) and for a missing or unreadable one. The
// backend charges its own price, so a service without a price it can be shown at is never
// offered.
std::optional<double> toolsStoreOrderablePrice(const nlohmann::ordered_json& service);
// What a service's price reads where there is none to show: the Arabic and English text.
QPair<QString, QString> toolsStorePriceUnavailable();

// One category of the tree, read once per reply.
struct ToolsStoreCategory
{
    QString id;
    QString parentId;  // empty for a top-level category
    QString name;
    QString imageUrl;  // trimmed; empty unless outsidePictureAddress takes it
    std::optional<qint64> serviceCount;  // only when its text reads as a whole number
    int depth = 0;                       // held between 0 and 3
};
ToolsStoreCategory toolsStoreCategoryFrom(const nlohmann::ordered_json& record);
std::vector<ToolsStoreCategory> toolsStoreCategories(const nlohmann::ordered_json& list);

// The categories whose parent is `parentId`, in list order.
std::vector<ToolsStoreCategory> childCategories(const std::vector<ToolsStoreCategory>& categories, const QString& parentId);
// The categories without a parent or whose parent is not in the list, in list order.
std::vector<ToolsStoreCategory> rootCategories(const std::vector<ToolsStoreCategory>& categories);
// The chain from the top level down to `id`; a parent link that loops or points nowhere ends
// the walk there. Empty for an empty or unknown id.
std::vector<ToolsStoreCategory> categoryPath(const std::vector<ToolsStoreCategory>& categories, const QString& id);
// The top-level ancestor of `id` (itself when it is at the top); empty when its path is empty.
QString selectedRootCategoryId(const std::vector<ToolsStoreCategory>& categories, const QString& id);

enum class ToolsStoreProductSort { PriceAscending = 0, PriceDescending = 1, Name = 2 };

// The services of one reply with the texts the filters read, lower-cased once, so that a
// keystroke compares texts without building any.
class ToolsStoreCatalog
{
public:
    struct Entry
    {
        QString searchText;  // name, groupName and info joined by blanks, lower case
        QString lowerName;
        QString groupId;
        QSet<QString> categoryIds;  // only when `categoryIds` is a list
        double price = 0;
    };

    ToolsStoreCatalog() = default;
    // The services of the store data (none when it is not an object or has no list).
    explicit ToolsStoreCatalog(const nlohmann::ordered_json& storeData);

    const std::vector<Entry>& entries() const { return m_entries; }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // The positions of every service in one of the filter's orders, worked out once per reply
    // so that a keystroke only filters.
    const std::vector<int>& order(ToolsStoreProductSort sort) const;

private:
    std::vector<Entry> m_entries;
    std::vector<int> m_byName;
    std::vector<int> m_byPriceAscending;
    std::vector<int> m_byPriceDescending;
};

struct ToolsStoreFilter
{
    QString categoryId;  // empty: every category
    std::optional<double> minPrice;
    std::optional<double> maxPrice;
    QString query;  // as typed; trimmed and lower-cased here
    ToolsStoreProductSort sort = ToolsStoreProductSort::PriceAscending;
};

// The positions of the services that pass the category, price (bounds inclusive) and search
// filters, in the filter's order; equal prices go by name, whatever the price direction.
std::vector<int> filteredServices(const ToolsStoreCatalog& catalog, const ToolsStoreFilter& filter);

// A typed price: blanks and commas dropped, Arabic-Indic digits and the Arabic decimal
// separator read; none for an empty or unreadable text.
std::optional<double> parseProductPrice(const QString& text);

// The amount with en_US symbols whatever the language: no decimals for IQD, two otherwise.
// The currency code is not part of it.
QString toolsStoreFormatAmount(double amount, const QString& currencyCode);

// The width-to-height ratio of the banner carousel for its first banner.
double toolsStoreBannerAspectRatio(const nlohmann::ordered_json& banner, bool desktop);
// The picture a banner shows in this layout; empty unless outsidePictureAddress takes it.
QString toolsStoreBannerImage(const nlohmann::ordered_json& banner, bool desktop);

// Whether an order field asks for an IMEI: its name holds the word IMEI, in any letter case.
bool toolsStoreIsImeiField(const QString& fieldName);

// The Arabic and English message of an error code (exact, case-sensitive); any other code,
// the empty one included, gives the default text.
QPair<QString, QString> toolsStoreErrorMessage(const QString& code);
// Every code the message table names (the tests walk them).
QList<QString> toolsStoreKnownErrorCodes();

// One of the six accent colours, by index modulo 6 (the first is the selection blue).
QString toolsStoreAccentColor(int index);
