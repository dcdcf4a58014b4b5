/*
 * Answers what the tools store page asks about setup, filters, categories, banners and layout, and
 * takes the user's edits to them. Values are worked out at each read from the page state's
 * members, so a view sees a new value only after a signal makes it read again. An edit writes the
 * page state's member first and then emits the page state's signal, which the connections made in
 * the constructors pass on as the section's own. Edits to the filter also call refilter, which
 * rebuilds the visible rows. The layout functions at the end are plain arithmetic and touch no
 * state.
 */
#include "tools_store/tools_store_page_sections.h"

#include "core/countries.h"
#include "core/workshop_controller.h"
#include "tools_store/tools_store_page_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using nlohmann::ordered_json;

ToolsStorePageSection::ToolsStorePageSection(ToolsStorePageState& page) : m_page(page)
{
}

QString ToolsStorePageSection::tr(const QString& ar, const QString& en, const QString& ckb) const
{
    return m_page.tr(ar, en, ckb);
}

ToolsStoreSetupSection::ToolsStoreSetupSection(ToolsStorePageState& page) : ToolsStorePageSection(page)
{
    connect(&page, &ToolsStorePageState::stateChanged, this, &ToolsStorePageSection::changed);
}

QString ToolsStoreSetupSection::setupCountryCode() const
{
    return m_page.m_setupCountry.value_or(QString());
}

QString ToolsStoreSetupSection::setupError() const
{
    return m_page.m_setupError;
}

bool ToolsStoreSetupSection::completingSetup() const
{
    return m_page.m_completingSetup;
}

bool ToolsStoreSetupSection::canCompleteSetup() const
{
    // Also false while the setup request runs, so a button bound to it cannot start a second one.
    return m_page.m_setupCountry && !m_page.m_completingSetup;
}

ToolsStoreFilterSection::ToolsStoreFilterSection(ToolsStorePageState& page) : ToolsStorePageSection(page)
{
    connect(&page, &ToolsStorePageState::filtersChanged, this, &ToolsStorePageSection::changed);
    // setSearch does not emit filtersChanged, only searchChanged and, through refilter,
    // servicesChanged. Without this connection filtersActive would not be read again after the
    // search text changes.
    connect(&page, &ToolsStorePageState::servicesChanged, this, &ToolsStorePageSection::changed);
}

int ToolsStoreFilterSection::productSort() const
{
    return int(m_page.m_filter.sort);
}

std::optional<double> ToolsStoreFilterSection::minPrice() const
{
    return m_page.m_filter.minPrice;
}

std::optional<double> ToolsStoreFilterSection::maxPrice() const
{
    return m_page.m_filter.maxPrice;
}

ToolsStoreCategorySection::ToolsStoreCategorySection(ToolsStorePageState& page) : ToolsStorePageSection(page)
{
    connect(&page, &ToolsStorePageState::categoriesChanged, this, &ToolsStorePageSection::changed);
    // The selected flags and subcategory levels depend on the filter's category id, not just on
    // the category list, so both signals are needed.
    connect(&page, &ToolsStorePageState::filtersChanged, this, &ToolsStorePageSection::changed);
}

ToolsStoreBannerSection::ToolsStoreBannerSection(ToolsStorePageState& page) : ToolsStorePageSection(page)
{
    connect(&page, &ToolsStorePageState::dataChanged, this, &ToolsStorePageSection::changed);
    // The index has a signal of its own, so moving to the next banner does not make views read the
    // whole banner list again.
    connect(&page, &ToolsStorePageState::bannerIndexChanged, this, &ToolsStoreBannerSection::bannerIndexChanged);
}

int ToolsStoreBannerSection::bannerIndex() const
{
    return m_page.m_bannerIndex;
}

// --- the country setup ------------------------------------------------------------------------

void ToolsStoreSetupSection::chooseSetupCountry(const QString& code)
{
    // Normalised before it is stored: " iq " becomes "IQ". Blank input keeps the earlier choice,
    // and a new choice clears the error left by the last attempt.
    const QString trimmed = code.trimmed().toUpper();
    if (m_page.m_completingSetup || trimmed.isEmpty())
        return;
    m_page.m_setupCountry = trimmed;
    m_page.m_setupError.clear();
    Q_EMIT m_page.stateChanged();
}

QString ToolsStoreSetupSection::setupCountryName() const
{
    if (!m_page.m_setupCountry)
        return tr(QStringLiteral("اختر الدولة"), QStringLiteral("Choose country"));
    const QString language = m_page.m_client ? m_page.m_client->workshop().settings().regional().appLanguage() : QStringLiteral("en");
    return localizedCountryName(language, countryFromCode(*m_page.m_setupCountry));
}

QString ToolsStoreSetupSection::setupCountryFlag() const
{
    return m_page.m_setupCountry ? countryFromCode(*m_page.m_setupCountry).flag : QString();
}

QString ToolsStoreSetupSection::setupErrorMessage() const
{
    if (m_page.m_setupError.isEmpty())
        return {};
    const auto [ar, en] = toolsStoreErrorMessage(m_page.m_setupError);
    return tr(ar, en);
}

void ToolsStoreSetupSection::completeSetup()
{
    // The task is not awaited. The outcome reaches the view through stateChanged, as a new screen
    // or an error message.
    runCompleteSetup();
}

// --- the filters ------------------------------------------------------------------------------

bool ToolsStoreFilterSection::applyFilters(int sort, const QString& minText, const QString& maxText)
{
    const std::optional<double> minimum = parseProductPrice(minText);
    const std::optional<double> maximum = parseProductPrice(maxText);
    // A blank field means no bound, while text that does not parse as a price rejects the whole
    // form. The two cases must be told apart here because both can leave the optional empty.
    const bool minimumReads = minText.trimmed().isEmpty() || minimum;
    const bool maximumReads = maxText.trimmed().isEmpty() || maximum;
    // Every check comes before the first write, so a rejected form leaves the old filter whole. A
    // minimum of 50 with a maximum of 20 fails; equal bounds pass.
    if (!minimumReads || !maximumReads || (minimum && *minimum < 0) || (maximum && *maximum < 0)
        || (minimum && maximum && *minimum > *maximum))
        return false;
    // The numbers follow the order of sortLabels: 0 lowest price, 1 highest price, 2 name. Any
    // other number falls back to the lowest price first.
    m_page.m_filter.sort = sort == 1 ? ToolsStoreProductSort::PriceDescending
                  : sort == 2 ? ToolsStoreProductSort::Name
                              : ToolsStoreProductSort::PriceAscending;
    m_page.m_filter.minPrice = minimum;
    m_page.m_filter.maxPrice = maximum;
    Q_EMIT m_page.filtersChanged();
    // Must follow the writes above, since refilter reads m_filter to choose the rows.
    m_page.refilter();
    return true;
}

// Resets the order and the price bounds only; the search text and the chosen category stay. The
// page state's showAll does the reverse for the order, which it keeps.
void ToolsStoreFilterSection::resetFilters()
{
    m_page.m_filter.sort = ToolsStoreProductSort::PriceAscending;
    m_page.m_filter.minPrice.reset();
    m_page.m_filter.maxPrice.reset();
    Q_EMIT m_page.filtersChanged();
    m_page.refilter();
}

QString ToolsStoreFilterSection::priceBoundText(bool maximum) const
{
    const std::optional<double>& bound = maximum ? m_page.m_filter.maxPrice : m_page.m_filter.minPrice;
    if (!bound)
        return {};
    // Removes grouping commas, so "1,250" starts in the field as "1250".
    return toolsStoreFormatAmount(*bound, m_page.walletCurrency()).remove(u',');
}

int ToolsStoreFilterSection::priceBoundCount() const
{
    return (m_page.m_filter.minPrice ? 1 : 0) + (m_page.m_filter.maxPrice ? 1 : 0);
}

QStringList ToolsStoreFilterSection::sortLabels() const
{
    return {tr(QStringLiteral("الأقل سعراً"), QStringLiteral("Lowest price")),
            tr(QStringLiteral("الأعلى سعراً"), QStringLiteral("Highest price")),
            tr(QStringLiteral("حسب الاسم"), QStringLiteral("Name"))};
}

QString ToolsStoreFilterSection::sortButtonLabel() const
{
    // value() gives an empty string for an index outside the list instead of failing. With both
    // bounds set and sorting by name, the English label reads "Name · 2".
    const QString label = sortLabels().value(productSort());
    const int bounds = priceBoundCount();
    return bounds > 0 ? label + QStringLiteral(" · ") + QString::number(bounds) : label;
}

bool ToolsStoreFilterSection::filtersActive() const
{
    // The sort order is left out because it hides no service. A search of spaces only counts as no
    // search.
    return !m_page.m_filter.query.trimmed().isEmpty() || !m_page.m_filter.categoryId.isEmpty() || m_page.m_filter.minPrice || m_page.m_filter.maxPrice;
}

// --- the categories ---------------------------------------------------------------------------

bool ToolsStoreCategorySection::hasActiveCategory() const
{
    if (m_page.m_filter.categoryId.isEmpty())
        return false;
    // The id must also be found in the current list; an id without a category gives false here and
    // an empty name in activeCategoryName.
    return std::any_of(m_page.m_categories.begin(), m_page.m_categories.end(),
                       [this](const ToolsStoreCategory& c) { return c.id == m_page.m_filter.categoryId; });
}

QString ToolsStoreCategorySection::activeCategoryName() const
{
    for (const ToolsStoreCategory& category : m_page.m_categories) {
        if (!m_page.m_filter.categoryId.isEmpty() && category.id == m_page.m_filter.categoryId)
            return category.name;
    }
    return {};
}

int ToolsStoreCategorySection::rootCategoryCount() const
{
    return int(rootCategories(m_page.m_categories).size());
}

QVariantList ToolsStoreCategorySection::categoryTiles() const
{
    // The root tiles are compared with this id rather than with the filter's own, which may name a
    // subcategory.
    const QString selectedRoot = selectedRootCategoryId(m_page.m_categories, m_page.m_filter.categoryId);
    QVariantList tiles;
    tiles.append(QVariantMap{{QStringLiteral("id"), QString()},
                             {QStringLiteral("name"), tr(QStringLiteral("الكل"), QStringLiteral("All"))},
                             {QStringLiteral("imageUrl"), QString()},
                             {QStringLiteral("icon"), QStringLiteral("all")},
                             {QStringLiteral("accent"), toolsStoreAccentColor(0)},
                             {QStringLiteral("selected"), m_page.m_filter.categoryId.isEmpty()}});
    // Starts at 1 because the "All" tile took accent 0.
    int position = 1;
    for (const ToolsStoreCategory& root : rootCategories(m_page.m_categories)) {
        // An empty id stands for "All" in the filter, so a root without an id is never marked as
        // selected.
        tiles.append(QVariantMap{{QStringLiteral("id"), root.id},
                                 {QStringLiteral("name"), root.name},
                                 {QStringLiteral("imageUrl"), root.imageUrl},
                                 {QStringLiteral("icon"), root.depth == 0 ? QStringLiteral("root") : QStringLiteral("sub")},
                                 {QStringLiteral("accent"), toolsStoreAccentColor(position)},
                                 {QStringLiteral("selected"), !root.id.isEmpty() && root.id == selectedRoot}});
        ++position;
    }
    return tiles;
}

QVariantList ToolsStoreCategorySection::subcategoryLevels() const
{
    // Each category on the path can add a row of its children. For a path A, B, the first row
    // holds A's children with B selected, and the second holds B's children with none selected. An
    // empty path gives no rows.
    const std::vector<ToolsStoreCategory> path = categoryPath(m_page.m_categories, m_page.m_filter.categoryId);
    QVariantList levels;
    for (int level = 0; level < int(path.size()); ++level) {
        const ToolsStoreCategory& parent = path[std::size_t(level)];
        const std::vector<ToolsStoreCategory> children = childCategories(m_page.m_categories, parent.id);
        // A category without children adds no row, so there can be fewer rows than path entries.
        if (children.empty())
            continue;
        const QString onPath = level + 1 < int(path.size()) ? path[std::size_t(level + 1)].id : QString();
        QVariantList chips;
        int position = 0;
        for (const ToolsStoreCategory& child : children) {
            QString countLine;
            // A known count of 0 is still shown as "0 products"; only an absent count leaves the
            // line empty.
            if (child.serviceCount)
                countLine = tr(QString::number(*child.serviceCount) + QStringLiteral(" منتج"),
                               QString::number(*child.serviceCount) + QStringLiteral(" products"),
                               QString::number(*child.serviceCount) + QStringLiteral(" بەرهەم"));
            // Accents shift with depth: the first chip of the first level takes 2, and the first
            // chip of the next level takes 3.
            chips.append(QVariantMap{{QStringLiteral("id"), child.id},
                                     {QStringLiteral("name"), child.name},
                                     {QStringLiteral("imageUrl"), child.imageUrl},
                                     {QStringLiteral("countLine"), countLine},
                                     {QStringLiteral("hasChildren"), !childCategories(m_page.m_categories, child.id).empty()},
                                     {QStringLiteral("selected"), !onPath.isEmpty() && child.id == onPath},
                                     {QStringLiteral("accent"), toolsStoreAccentColor(position + level + 2)}});
            ++position;
        }
        const QString title = level == 0 ? tr(QStringLiteral("الأقسام الفرعية"), QStringLiteral("Subcategories"))
                                         : tr(QStringLiteral("ضمن ") + parent.name, QStringLiteral("Inside ") + parent.name,
                                              QStringLiteral("لەناو ") + parent.name);
        levels.append(QVariantMap{{QStringLiteral("title"), title},
                                  {QStringLiteral("count"), int(children.size())},
                                  {QStringLiteral("chips"), chips}});
    }
    return levels;
}

// --- the banners ------------------------------------------------------------------------------

QVariantList ToolsStoreBannerSection::banners() const
{
    QVariantList list;
    for (const ordered_json& banner : m_page.m_banners)
        list.append(QVariantMap{{QStringLiteral("image"), toolsStoreBannerImage(banner, false)},
                                {QStringLiteral("desktopImage"), toolsStoreBannerImage(banner, true)}});
    return list;
}

double ToolsStoreBannerSection::bannerRatio() const
{
    // The first banner sets the ratio for the whole list, whichever one is shown. With no banners
    // the helper gets an empty object, as front() must not be called on an empty list.
    return toolsStoreBannerAspectRatio(m_page.m_banners.empty() ? ordered_json::object() : m_page.m_banners.front(), false);
}

double ToolsStoreBannerSection::bannerDesktopRatio() const
{
    return toolsStoreBannerAspectRatio(m_page.m_banners.empty() ? ordered_json::object() : m_page.m_banners.front(), true);
}

void ToolsStoreBannerSection::setBannerIndex(int index)
{
    // An unchanged index emits nothing, so a view that writes back the index it was just given
    // does not set off another change. The autoplay timer goes through this setter too.
    if (index < 0 || index == m_page.m_bannerIndex)
        return;
    m_page.m_bannerIndex = index;
    Q_EMIT m_page.bannerIndexChanged();
}

// --- the layout -------------------------------------------------------------------------------

double ToolsStoreLayoutSection::sideMargin(bool embedded, double width)
{
    if (isDesktopLayout(embedded, width))
        return 24;
    // Centres the content at 1120 wide and keeps at least 16 on each side: a width of 1400 gives
    // 140, while 800 would give -160 and so becomes 16.
    return std::max(16.0, (width - 1120) / 2);
}

int ToolsStoreLayoutSection::gridColumns(double width, bool desktop, bool wide)
{
    // The desktop limit wins when both flags are set. A desktop width of 1200 gives 1200 / 354 =
    // 3.39, so 4 columns; a width of 0 still gives 1.
    const double maxCell = desktop ? 340 : wide ? 360 : 600;
    // As many columns as keep every cell within its widest, gaps of 14 between them.
    return std::max(1, int(std::ceil(width / (maxCell + 14))));
}

bool ToolsStoreLayoutSection::stripOverflows(int entries, double width, bool desktop)
{
    const double tile = desktop ? 106 : 78;
    const double gap = desktop ? 12 : 10;
    // Five entries off the desktop need 5 * 78 + 4 * 10 = 430. The max keeps an empty strip from
    // counting a negative gap.
    const double needed = entries * tile + std::max(0, entries - 1) * gap;
    // The slack of 1 keeps a rounding difference in the width from counting as overflow.
    return needed - width > 1;
}
