/*
 * Turns the state of the compatibility page into what its QML shows: formatted figures, the
 * browsing stage with its cards, the condition of the result list, and measures for a given width.
 * The getters work out their answer from m_page at each call and cache nothing, so they may be
 * called in any order. Vocabulary rules supply labels, accents and asset names by key, which lets
 * much of the browsing stage be described even while no category is loaded. toggleRecord is the
 * one method here that writes to the page state, and it announces the change through the page's
 * own signal.
 */
#include "compatibility/compatibility_page_sections.h"

#include "compatibility/compatibility_operations.h"
#include "compatibility/compatibility_page_state.h"
#include "compatibility/rules/compatibility_layout.h"
#include "compatibility/rules/compatibility_vocabulary.h"
#include "core/workshop_controller.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <QtCore/QDateTime>
#include <QtCore/QHash>

namespace {

QColor accentColor(unsigned value)
{
    // fromRgba reads the top byte as alpha, which the plain QColor(QRgb) constructor ignores, so
    // an accent needs 0xFF there to be opaque.
    return QColor::fromRgba(value);
}

QString assetUrl(const QString& fileName)
{
    return QStringLiteral("qrc:/icons/compatibility/") + fileName;
}

} // namespace

CompatibilityPageSection::CompatibilityPageSection(CompatibilityPageState& page) : m_page(page)
{
    // Signal to signal: one `changed` from the page makes QML read again the properties of this
    // section that name it as their NOTIFY. The page is held by reference and not owned, so it has
    // to outlive the section.
    connect(&page, &CompatibilityPageState::changed, this, &CompatibilityPageSection::changed);
}

QString CompatibilityPageSection::tr(const QString& ar, const QString& en) const
{
    // The language is chosen in one place, the page state, so section texts and row texts switch
    // together.
    return m_page.tr(ar, en);
}

// --- the overview's figures -------------------------------------------------------------------

qint64 CompatibilitySummary::totalRecords() const
{
    return m_page.m_totalRecords;
}

qint64 CompatibilitySummary::totalMatches() const
{
    return m_page.m_totalMatches;
}

qint64 CompatibilitySummary::updatedAtMs() const
{
    return m_page.m_updatedAtMs;
}

QString CompatibilitySummary::totalRecordsText() const
{
    // Grouping and digits follow the number-and-date setting, which is separate from the language
    // tr uses; with English numbers 12345 reads "12,345".
    return m_page.formatCount(m_page.m_totalRecords);
}

QString CompatibilitySummary::totalMatchesText() const
{
    return m_page.formatCount(m_page.m_totalMatches);
}

QString CompatibilitySummary::updatedLabelFor(qint64 ms, const QString& numberDateLanguage)
{
    // Past about 275,000 years no calendar here names the day: such a time reads as unknown.
    constexpr qint64 kLastDateMs = 8'640'000'000'000'000LL;
    // Zero and negative times mean that no update is known. The upper bound is exactly 100,000,000
    // days of 86,400,000 ms, and it is still below 2^53, so the conversion to the floating-point
    // UDate further down loses nothing.
    if (ms < 1 || ms > kLastDateMs)
        return QString();
    // Only the exact value "ar" picks the Arabic form; any other language gets the English one,
    // which leaves out the year.
    const bool arabic = numberDateLanguage == u"ar";
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(arabic ? "yyyy/MM/dd HH:mm" : "MMM d, HH:mm"),
                                 icu::Locale(arabic ? "ar_IQ" : "en"), status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString out;
        format.format(UDate(ms), out);
        // getBuffer() need not end in a null character, so the length is passed along. Both types
        // hold UTF-16 units, and QString copies them before `out` goes away.
        return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
    }
    // Reached only when ICU could not build the formatter; the label is then plain digits in a
    // fixed order instead of an empty text.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString CompatibilitySummary::updatedLabel() const
{
    const WorkshopController* controller = m_page.workshop();
    // The date follows the number-and-date setting, while the word for an unknown time follows the
    // app language through tr. Without a controller the date is English.
    const QString language = controller ? resolvedNumberDateLanguage(controller->regional()->settings()) : QStringLiteral("en");
    const QString label = updatedLabelFor(m_page.m_updatedAtMs, language);
    // updatedLabelFor answers with an empty text for a time out of range, and that becomes the
    // translated "Unknown" here. This keeps the static function free of the page's language.
    return label.isEmpty() ? tr(QStringLiteral("غير محدد"), QStringLiteral("Unknown")) : label;
}

// --- the browsing stages ----------------------------------------------------------------------

bool CompatibilityBrowse::hasLeafSelection() const
{
    if (m_page.m_categoryKey.isEmpty())
        return false;
    // A leaf is a category that needs no subcategory, or one that needs it and has it chosen. Only
    // the keys are consulted, so the answer does not depend on the categories being loaded. The
    // page state relies on it to decide between a search and an overview load.
    return !compatibilityCategoryNeedsSubCategory(m_page.m_categoryKey) || !m_page.m_subCategoryKey.isEmpty();
}

// Gives a pointer into m_page.m_categories, or null when nothing is chosen or the chosen key is
// not loaded. Use it at once and do not store it: a new answer or a sign-out replaces or empties
// that list.
const CompatibilityCategory* CompatibilityBrowse::selectedCategoryItem() const
{
    for (const CompatibilityCategory& category : m_page.m_categories) {
        if (category.key == m_page.m_categoryKey)
            return &category;
    }
    return nullptr;
}

QString CompatibilityBrowse::stage() const
{
    if (m_page.m_categoryKey.isEmpty())
        return QStringLiteral("categories");
    const CompatibilityCategory* item = selectedCategoryItem();
    // "sub" needs the chosen category to be present in the loaded list, since its cards are built
    // from that entry.
    if (item && compatibilityCategoryNeedsSubCategory(item->key) && m_page.m_subCategoryKey.isEmpty())
        return QStringLiteral("sub");
    return QStringLiteral("search");
}

QString CompatibilityBrowse::stageKey() const
{
    const QString current = stage();
    if (current == u"categories")
        return current;
    if (current == u"sub")
        return QStringLiteral("sub:") + m_page.m_categoryKey;
    // Both keys go in, so moving between two leaves gives a new value although stage() stays
    // "search". Category a with subcategory b gives "search:a:b"; category a alone gives
    // "search:a:".
    return QStringLiteral("search:") + m_page.m_categoryKey + u':' + m_page.m_subCategoryKey;
}

QString CompatibilityBrowse::categoryLabel(const CompatibilityCategory& category) const
{
    const CompatibilityLabel label = compatibilityCategoryLabel(category.key);
    // A key the vocabulary does not know still gets a title: the label that came with the
    // category, shown untranslated.
    return label.known ? tr(label.ar, label.en) : category.label;
}

QString CompatibilityBrowse::subCategoryLabel(const CompatibilitySubCategory& sub) const
{
    const CompatibilityLabel label = compatibilitySubCategoryLabel(sub.key);
    return label.known ? tr(label.ar, label.en) : sub.label;
}

QString CompatibilityBrowse::selectedCategoryTitle() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    return item ? categoryLabel(*item) : QString();
}

// Looks for the most exact title available: the subcategory's, then the category's when no
// subcategory is chosen or its key is not in the list, and an empty text when the category is not
// loaded.
QString CompatibilityBrowse::selectedLeafTitle() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    if (!item)
        return QString();
    if (!m_page.m_subCategoryKey.isEmpty()) {
        for (const CompatibilitySubCategory& sub : item->subCategories) {
            if (sub.key == m_page.m_subCategoryKey)
                return subCategoryLabel(sub);
        }
    }
    return categoryLabel(*item);
}

QString CompatibilityBrowse::stageParentLabel() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    // The label names the level that goBack leads to: from a subcategory its category, otherwise
    // the page itself.
    if (!m_page.m_subCategoryKey.isEmpty() && item)
        return categoryLabel(*item);
    return tr(QStringLiteral("التوافقات"), QStringLiteral("Compatibility"));
}

QColor CompatibilityBrowse::stageAccent() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    const QString categoryKey = item ? item->key : m_page.m_categoryKey;
    // The subcategory's accent wins once one is chosen. Its parent key is passed too, so the rule
    // can take the category into account. categoryAccent, by contrast, keeps to the category at
    // every stage.
    if (!m_page.m_subCategoryKey.isEmpty())
        return accentColor(compatibilitySubCategoryAccent(m_page.m_subCategoryKey, m_page.m_categoryKey));
    return accentColor(compatibilityCategoryAccent(categoryKey));
}

QString CompatibilityBrowse::stageAsset() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    const QString categoryKey = item ? item->key : m_page.m_categoryKey;
    if (!m_page.m_subCategoryKey.isEmpty())
        return assetUrl(compatibilitySubCategoryAsset(m_page.m_subCategoryKey));
    return assetUrl(compatibilityCategoryAsset(categoryKey));
}

QColor CompatibilityBrowse::categoryAccent() const
{
    return accentColor(compatibilityCategoryAccent(m_page.m_categoryKey));
}

QString CompatibilityBrowse::categoryAsset() const
{
    return assetUrl(compatibilityCategoryAsset(m_page.m_categoryKey));
}

std::vector<CompatibilityCategory> CompatibilityBrowse::mainCategories() const
{
    // The pointers refer to entries of m_page.m_categories and stay valid because nothing changes
    // that list before the function returns. The result holds copies, so callers may keep it.
    QHash<QString, const CompatibilityCategory*> byKey;
    for (const CompatibilityCategory& category : m_page.m_categories)
        byKey.insert(category.key, &category);
    std::vector<CompatibilityCategory> shown;
    for (const char* key : kCompatibilityMainCategoryKeys) {
        // value() gives a null pointer for a key that was not loaded, which skips it. Loaded
        // categories outside the fixed keys are never looked up and so get no card.
        if (const CompatibilityCategory* category = byKey.value(QLatin1String(key)))
            shown.push_back(*category);
    }
    return shown;
}

QVariantList CompatibilityBrowse::categoryCards() const
{
    QVariantList cards;
    for (const CompatibilityCategory& category : mainCategories()) {
        // A divided category counts its subcategories in the subtitle and another counts its
        // models: three subcategories give "3 subcategories", while 1500 models give "1,500
        // models" with English numbers. The number of matches is shown for both.
        const bool divided = compatibilityCategoryNeedsSubCategory(category.key);
        cards.append(QVariantMap{
            {QStringLiteral("key"), category.key},
            {QStringLiteral("title"), categoryLabel(category)},
            {QStringLiteral("subtitle"),
             divided ? QString::number(category.subCategories.size()) +
                           tr(QStringLiteral(" أقسام فرعية"), QStringLiteral(" subcategories"))
                     : m_page.formatCount(category.count) + tr(QStringLiteral(" موديل"), QStringLiteral(" models"))},
            {QStringLiteral("matchesLabel"),
             m_page.formatCount(category.matchCount) + tr(QStringLiteral(" توافق"), QStringLiteral(" matches"))},
            {QStringLiteral("accent"), accentColor(compatibilityCategoryAccent(category.key))},
            {QStringLiteral("asset"), assetUrl(compatibilityCategoryAsset(category.key))},
        });
    }
    return cards;
}

QString CompatibilityBrowse::categorySectionSubtitle() const
{
    const std::size_t shown = mainCategories().size();
    // The loading text appears only while there is no card to count; a reload over existing cards
    // keeps their number.
    if (m_page.m_isLoading && shown == 0)
        return tr(QStringLiteral("جاري تحميل البيانات"), QStringLiteral("Loading data"));
    return QString::number(shown) + tr(QStringLiteral(" أقسام رئيسية"), QStringLiteral(" main categories"));
}

// The order of the tests is the rule: cards come first, so a reload or a failed one does not take
// them off the screen. Loading comes before error because loadOverviewTask leaves the old error
// code in place until its answer arrives.
QString CompatibilityBrowse::categoryBrowserState() const
{
    if (!mainCategories().empty())
        return QStringLiteral("cards");
    if (m_page.m_isLoading)
        return QStringLiteral("loading");
    if (!m_page.m_errorCode.isEmpty())
        return QStringLiteral("error");
    return QStringLiteral("empty");
}

QVariantList CompatibilityBrowse::subCategoryCards() const
{
    QVariantList cards;
    const CompatibilityCategory* item = selectedCategoryItem();
    if (!item)
        return cards;
    // Unlike the main categories, these are neither filtered nor reordered: each loaded
    // subcategory gets a card in the order of the list.
    for (const CompatibilitySubCategory& sub : item->subCategories) {
        cards.append(QVariantMap{
            {QStringLiteral("key"), sub.key},
            {QStringLiteral("title"), subCategoryLabel(sub)},
            {QStringLiteral("subtitle"), m_page.formatCount(sub.count) + tr(QStringLiteral(" موديل"), QStringLiteral(" models"))},
            {QStringLiteral("matchesLabel"),
             m_page.formatCount(sub.matchCount) + tr(QStringLiteral(" توافق"), QStringLiteral(" matches"))},
            {QStringLiteral("accent"), accentColor(compatibilitySubCategoryAccent(sub.key, item->key))},
            {QStringLiteral("asset"), assetUrl(compatibilitySubCategoryAsset(sub.key))},
        });
    }
    return cards;
}

QString CompatibilityBrowse::subCategorySectionSubtitle() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    return QString::number(item ? item->subCategories.size() : 0) + tr(QStringLiteral(" أقسام"), QStringLiteral(" sections"));
}

// --- the results ------------------------------------------------------------------------------

CompatibilityRecordsModel* CompatibilityResults::records() const
{
    // The page state keeps ownership. rebuildRows refills this same model instead of making
    // another, which is why the property can be CONSTANT.
    return m_page.m_model.get();
}

QString CompatibilityResults::expandedRowKey() const
{
    return m_page.m_expandedRowKey;
}

// Tested in order. Nothing searched gives "prompt", and clearResults brings the page back to it.
// Rows already present outrank both loading and error, so a repeated search leaves the earlier
// rows visible until its answer replaces them. "empty" is left for a finished search with no rows
// and no error.
QString CompatibilityResults::resultsState() const
{
    if (!m_page.m_hasSearched)
        return QStringLiteral("prompt");
    if (m_page.m_isLoading && m_page.m_records.empty())
        return QStringLiteral("loading");
    if (m_page.m_records.empty() && !m_page.m_errorCode.isEmpty())
        return QStringLiteral("error");
    if (!m_page.m_records.empty())
        return QStringLiteral("results");
    return QStringLiteral("empty");
}

QString CompatibilityResults::resultsCountText() const
{
    return QString::number(m_page.m_records.size()) + u' ' + tr(QStringLiteral("نتيجة"), QStringLiteral("results"));
}

QString CompatibilityResults::resultsQueryText() const
{
    // Trimmed in the same way as the query runSearchTask sends.
    return tr(QStringLiteral("للبحث: "), QStringLiteral("For: ")) + m_page.m_searchText.trimmed();
}

QVariantMap CompatibilityResults::selectedRecord() const
{
    // The open card is kept as a key, not as a row, so after the rows are rebuilt the lookup finds
    // the new row with its new texts.
    const CompatibilityRecordsModel::Row* row = m_page.m_model->find(m_page.m_expandedRowKey);
    if (!row)
        return {};
    return {{QStringLiteral("rowKey"), row->rowKey},
            {QStringLiteral("recordKey"), row->recordKey},
            {QStringLiteral("device"), row->device},
            {QStringLiteral("title"), row->title},
            {QStringLiteral("labelLine"), row->labelLine},
            {QStringLiteral("matchCount"), row->matchCount},
            {QStringLiteral("visibleMatches"), row->visibleMatches},
            {QStringLiteral("extraInfo"), row->extraInfo}};
}

void CompatibilityResults::toggleRecord(const QString& rowKey)
{
    // A single key stands for the open card, so opening another card closes the first.
    m_page.m_expandedRowKey = m_page.m_expandedRowKey == rowKey ? QString() : rowKey;
    // Emitted on the page and not on this section, so that the other sections and direct listeners
    // of the page hear of it too.
    Q_EMIT m_page.changed();
}

// --- measures ---------------------------------------------------------------------------------

bool CompatibilityMeasures::isWide(double width) const
{
    return compatibilityIsWide(m_page.m_embedded, width);
}

double CompatibilityMeasures::sideMargin(double width, double windowWidth) const
{
    // Inside another page only the section's own width counts, and windowWidth is ignored.
    if (m_page.m_embedded)
        return isWide(width) ? 20 : 16;
    // The page margins of a page of its own, by window width.
    if (windowWidth >= 960)
        return 28;
    if (windowWidth >= 760)
        return 22;
    if (windowWidth >= 540)
        return 18;
    if (windowWidth <= 350)
        return 12;
    // What remains is between 350 and 540: a window of 375 gets 14 and one of 400 gets 16.
    return windowWidth > 390 ? 16 : 14;
}

QVariantMap CompatibilityMeasures::grid(double width, bool withFeatured) const
{
    const CompatibilityGrid g = compatibilityGrid(width, withFeatured);
    // QML reads these entries by name, so a renamed key would go unnoticed by the compiler.
    return {{QStringLiteral("columns"), g.columns},
            {QStringLiteral("spacing"), g.spacing},
            {QStringLiteral("cardWidth"), g.cardWidth},
            {QStringLiteral("featuredScreens"), g.featuredScreens}};
}

double CompatibilityMeasures::cardHeight(bool compact, bool featured) const
{
    return compatibilityCardHeight(compact, featured);
}

double CompatibilityMeasures::listPaneWidth(double availableWidth) const
{
    return compatibilityListPaneWidth(availableWidth);
}

int CompatibilityMeasures::detailColumns(double bodyWidth) const
{
    return compatibilityDetailColumns(bodyWidth);
}

double CompatibilityMeasures::detailTileWidth(double bodyWidth) const
{
    return compatibilityDetailTileWidth(bodyWidth);
}
