#include "compatibility/compatibility_page_state.h"

#include "compatibility/compatibility_operations.h"
#include "compatibility/rules/compatibility_layout.h"
#include "compatibility/rules/compatibility_vocabulary.h"
#include "core/number_date_format.h"
#include "core/workshop_controller.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QHash>

#include <array>

namespace {

const QString kSignedOutCode = QStringLiteral("google_session_required");

QColor accentColor(unsigned value)
{
    return QColor::fromRgba(value);
}

} // namespace

// --- the result rows ---------------------------------------------------------------------------

int CompatibilityRecordsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CompatibilityRecordsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= m_rows.size())
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case RowKeyRole:
        return row.rowKey;
    case RecordKeyRole:
        return row.recordKey;
    case DeviceRole:
        return row.device;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case LabelLineRole:
        return row.labelLine;
    case MatchCountRole:
        return row.matchCount;
    case VisibleMatchesRole:
        return row.visibleMatches;
    case ExtraInfoRole:
        return row.extraInfo;
    default:
        return {};
    }
}

QHash<int, QByteArray> CompatibilityRecordsModel::roleNames() const
{
    return {{RowKeyRole, "rowKey"},       {RecordKeyRole, "recordKey"},   {DeviceRole, "device"},
            {TitleRole, "title"},         {LabelLineRole, "labelLine"},   {MatchCountRole, "matchCount"},
            {VisibleMatchesRole, "visibleMatches"}, {ExtraInfoRole, "extraInfo"}};
}

QString CompatibilityRecordsModel::rowKeyAt(int row) const
{
    return row >= 0 && std::size_t(row) < m_rows.size() ? m_rows[std::size_t(row)].rowKey : QString();
}

void CompatibilityRecordsModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const CompatibilityRecordsModel::Row* CompatibilityRecordsModel::find(const QString& rowKey) const
{
    if (rowKey.isEmpty())
        return nullptr;
    for (const Row& row : m_rows) {
        if (row.rowKey == rowKey)
            return &row;
    }
    return nullptr;
}

// --- the page state ---------------------------------------------------------------------------

CompatibilityPageState::CompatibilityPageState(QObject* parent)
    : QObject(parent), m_model(std::make_unique<CompatibilityRecordsModel>())
{
}

CompatibilityPageState::~CompatibilityPageState()
{
    *m_alive = false;
}

WorkshopController* CompatibilityPageState::workshop() const
{
    return m_operations ? &m_operations->workshop() : nullptr;
}

QString CompatibilityPageState::tr(const QString& ar, const QString& en) const
{
    const WorkshopController* controller = workshop();
    return controller ? controller->tr(ar, en) : en;
}

void CompatibilityPageState::setOperations(CompatibilityOperations* operations)
{
    if (operations == m_operations)
        return;
    if (m_operations) {
        disconnect(m_operations, nullptr, this, nullptr);
        disconnect(&m_operations->workshop(), nullptr, this, nullptr);
    }
    m_operations = operations;
    if (m_operations) {
        m_lastSignedIn = m_operations->isCloudSignedIn();
        connect(m_operations, &CompatibilityOperations::isCloudSignedInChanged, this,
                &CompatibilityPageState::onSignedInChanged);
        // Texts built here follow the language and the number-and-date setting.
        const auto retranslate = [this] {
            rebuildRows();
            Q_EMIT changed();
        };
        connect(&m_operations->workshop(), &WorkshopController::appLanguageChanged, this, retranslate);
        connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this, retranslate);
    }
    Q_EMIT operationsChanged();
    Q_EMIT changed();
}

void CompatibilityPageState::setEmbedded(bool embedded)
{
    if (embedded == m_embedded)
        return;
    m_embedded = embedded;
    Q_EMIT embeddedChanged();
}

void CompatibilityPageState::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    scheduleSearch();
    Q_EMIT changed();
}

bool CompatibilityPageState::signedIn() const
{
    return m_operations && m_operations->isCloudSignedIn();
}

void CompatibilityPageState::clearResults()
{
    m_records.clear();
    m_hasSearched = false;
    m_expandedRowKey.clear();
    rebuildRows();
}

void CompatibilityPageState::scheduleSearch()
{
    // Typing never searches: only clearing the text at a leaf drops the search on its way.
    if (!hasLeafSelection() || hasSearchText())
        return;
    nextSerial();
    if (m_hasSearched || !m_records.empty() || m_isLoading) {
        m_isLoading = false;
        m_errorCode.clear();
        clearResults();
        Q_EMIT changed();
    }
}

void CompatibilityPageState::onSignedInChanged()
{
    const bool now = signedIn();
    if (now == m_lastSignedIn)
        return;
    m_lastSignedIn = now;
    if (now) {
        loadOverview(true);
        Q_EMIT changed();
        return;
    }
    // The chosen category and subcategory survive a sign-out.
    nextSerial();
    m_isLoading = false;
    m_categories.clear();
    m_errorCode = kSignedOutCode;
    clearResults();
    Q_EMIT changed();
}

void CompatibilityPageState::open()
{
    if (signedIn())
        loadOverview(true);
}

void CompatibilityPageState::loadOverview(bool force)
{
    [](CompatibilityPageState* self, bool force) -> QCoro::Task<void> {
        auto task = self->loadOverviewTask(force);
        co_await task;
    }(this, force);
}

QCoro::Task<void> CompatibilityPageState::loadOverviewTask(bool force)
{
    if (!signedIn())
        co_return;
    const quint64 serial = nextSerial();
    m_isLoading = true;
    Q_EMIT changed();
    const std::shared_ptr<bool> alive = m_alive;
    CompatibilitySearchResult result;
    try {
        auto pending = m_operations->fetchCompatibilityOverview(force);
        result = co_await pending;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Compatibility overview error:" << e.what();
        result = CompatibilitySearchResult::empty(QStringLiteral("network_error"));
    }
    if (!*alive || serial != m_serial)
        co_return;
    if (!result.categories.empty())
        m_categories = std::move(result.categories);
    m_totalRecords = result.totalRecords;
    m_totalMatches = result.totalMatches;
    m_updatedAtMs = result.updatedAtMs;
    m_errorCode = result.error;
    m_isLoading = false;
    clearResults();
    Q_EMIT changed();
}

void CompatibilityPageState::runSearch(bool forceRefresh)
{
    [](CompatibilityPageState* self, bool force) -> QCoro::Task<void> {
        auto task = self->runSearchTask(force);
        co_await task;
    }(this, forceRefresh);
}

QCoro::Task<void> CompatibilityPageState::runSearchTask(bool forceRefresh)
{
    if (!m_operations)
        co_return;
    if (!hasLeafSelection()) {
        auto overview = loadOverviewTask(forceRefresh);
        co_await overview;
        co_return;
    }
    const QString query = m_searchText.trimmed();
    if (query.isEmpty()) {
        nextSerial();
        m_isLoading = false;
        clearResults();
        Q_EMIT changed();
        co_return;
    }
    const quint64 serial = nextSerial();
    m_isLoading = true;
    m_hasSearched = true;
    m_expandedRowKey.clear();
    m_errorCode.clear();
    Q_EMIT changed();
    const std::shared_ptr<bool> alive = m_alive;
    CompatibilitySearchResult result;
    try {
        auto pending = m_operations->searchCompatibility(m_categoryKey, forceRefresh, query, m_subCategoryKey);
        result = co_await pending;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Compatibility search error:" << e.what();
        result = CompatibilitySearchResult::empty(QStringLiteral("network_error"));
    }
    if (!*alive || serial != m_serial)
        co_return;
    m_records = std::move(result.records);
    m_expandedRowKey.clear();
    if (!result.categories.empty())
        m_categories = std::move(result.categories);
    m_totalRecords = result.totalRecords;
    m_totalMatches = result.totalMatches;
    m_updatedAtMs = result.updatedAtMs;
    m_errorCode = result.error;
    m_isLoading = false;
    rebuildRows();
    Q_EMIT changed();
}

void CompatibilityPageState::selectCategory(const QString& key)
{
    if (key == m_categoryKey)
        return;
    setSearchText(QString());
    m_categoryKey = key;
    m_subCategoryKey.clear();
    clearResults();
    Q_EMIT changed();
    if (!compatibilityCategoryNeedsSubCategory(key))
        Q_EMIT focusSearchRequested();
}

void CompatibilityPageState::selectSubCategory(const QString& key)
{
    if (key == m_subCategoryKey)
        return;
    setSearchText(QString());
    m_subCategoryKey = key;
    clearResults();
    Q_EMIT changed();
    Q_EMIT focusSearchRequested();
}

void CompatibilityPageState::goBack()
{
    setSearchText(QString());
    if (!m_subCategoryKey.isEmpty())
        m_subCategoryKey.clear();
    else if (!m_categoryKey.isEmpty())
        m_categoryKey.clear();
    clearResults();
    Q_EMIT changed();
}

void CompatibilityPageState::toggleRecord(const QString& rowKey)
{
    m_expandedRowKey = m_expandedRowKey == rowKey ? QString() : rowKey;
    Q_EMIT changed();
}

// --- what the stages read ----------------------------------------------------------------------

bool CompatibilityPageState::hasLeafSelection() const
{
    if (m_categoryKey.isEmpty())
        return false;
    return !compatibilityCategoryNeedsSubCategory(m_categoryKey) || !m_subCategoryKey.isEmpty();
}

const CompatibilityCategory* CompatibilityPageState::selectedCategoryItem() const
{
    for (const CompatibilityCategory& category : m_categories) {
        if (category.key == m_categoryKey)
            return &category;
    }
    return nullptr;
}

QString CompatibilityPageState::stage() const
{
    if (m_categoryKey.isEmpty())
        return QStringLiteral("categories");
    const CompatibilityCategory* item = selectedCategoryItem();
    if (item && compatibilityCategoryNeedsSubCategory(item->key) && m_subCategoryKey.isEmpty())
        return QStringLiteral("sub");
    return QStringLiteral("search");
}

QString CompatibilityPageState::stageKey() const
{
    const QString current = stage();
    if (current == u"categories")
        return current;
    if (current == u"sub")
        return QStringLiteral("sub:") + m_categoryKey;
    return QStringLiteral("search:") + m_categoryKey + u':' + m_subCategoryKey;
}

QString CompatibilityPageState::categoryLabel(const CompatibilityCategory& category) const
{
    const CompatibilityLabel label = compatibilityCategoryLabel(category.key);
    return label.known ? tr(label.ar, label.en) : category.label;
}

QString CompatibilityPageState::subCategoryLabel(const CompatibilitySubCategory& sub) const
{
    const CompatibilityLabel label = compatibilitySubCategoryLabel(sub.key);
    return label.known ? tr(label.ar, label.en) : sub.label;
}

QString CompatibilityPageState::recordCategoryLabel(const CompatibilityRecord& record) const
{
    const CompatibilityLabel label = compatibilityCategoryLabel(record.categoryKey);
    return label.known ? tr(label.ar, label.en) : record.displayCategory();
}

QString CompatibilityPageState::recordSubCategoryLabel(const CompatibilityRecord& record) const
{
    if (record.subCategoryKey == u"general_screens" || record.subCategoryKey == u"general_battery")
        return QString();
    const CompatibilityLabel label = compatibilitySubCategoryLabel(record.subCategoryKey);
    return label.known ? tr(label.ar, label.en) : record.displaySubCategory();
}

QString CompatibilityPageState::selectedCategoryTitle() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    return item ? categoryLabel(*item) : QString();
}

QString CompatibilityPageState::selectedLeafTitle() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    if (!item)
        return QString();
    if (!m_subCategoryKey.isEmpty()) {
        for (const CompatibilitySubCategory& sub : item->subCategories) {
            if (sub.key == m_subCategoryKey)
                return subCategoryLabel(sub);
        }
    }
    return categoryLabel(*item);
}

QString CompatibilityPageState::stageParentLabel() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    if (!m_subCategoryKey.isEmpty() && item)
        return categoryLabel(*item);
    return tr(QStringLiteral("التوافقات"), QStringLiteral("Compatibility"));
}

QColor CompatibilityPageState::stageAccent() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    const QString categoryKey = item ? item->key : m_categoryKey;
    if (!m_subCategoryKey.isEmpty())
        return accentColor(compatibilitySubCategoryAccent(m_subCategoryKey, m_categoryKey));
    return accentColor(compatibilityCategoryAccent(categoryKey));
}

QString CompatibilityPageState::stageAsset() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    const QString categoryKey = item ? item->key : m_categoryKey;
    if (!m_subCategoryKey.isEmpty())
        return assetUrl(compatibilitySubCategoryAsset(m_subCategoryKey));
    return assetUrl(compatibilityCategoryAsset(categoryKey));
}

QColor CompatibilityPageState::categoryAccent() const
{
    return accentColor(compatibilityCategoryAccent(m_categoryKey));
}

QString CompatibilityPageState::categoryAsset() const
{
    return assetUrl(compatibilityCategoryAsset(m_categoryKey));
}

QString CompatibilityPageState::assetUrl(const QString& fileName)
{
    return QStringLiteral("qrc:/icons/compatibility/") + fileName;
}

QString CompatibilityPageState::formatCount(qint64 value) const
{
    const WorkshopController* controller = workshop();
    const bool arabic = controller && controller->resolvedNumberDateLanguage() == u"ar";
    return formatNumberPattern(arabic ? QStringLiteral("ar_IQ") : QStringLiteral("en"), QStringLiteral("#,##0"),
                               double(value), 0)
        .value_or(QString::number(value));
}

QString CompatibilityPageState::updatedLabelFor(qint64 ms, const QString& numberDateLanguage)
{
    // Past about 275,000 years no calendar here names the day: such a time reads as unknown.
    constexpr qint64 kLastDateMs = 8'640'000'000'000'000LL;
    if (ms < 1 || ms > kLastDateMs)
        return QString();
    const bool arabic = numberDateLanguage == u"ar";
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(arabic ? "yyyy/MM/dd HH:mm" : "MMM d, HH:mm"),
                                 icu::Locale(arabic ? "ar_IQ" : "en"), status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString out;
        format.format(UDate(ms), out);
        return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
    }
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString CompatibilityPageState::updatedLabel() const
{
    const WorkshopController* controller = workshop();
    const QString label = updatedLabelFor(m_updatedAtMs, controller ? controller->resolvedNumberDateLanguage()
                                                                    : QStringLiteral("en"));
    return label.isEmpty() ? tr(QStringLiteral("غير محدد"), QStringLiteral("Unknown")) : label;
}

std::vector<CompatibilityCategory> CompatibilityPageState::mainCategories() const
{
    QHash<QString, const CompatibilityCategory*> byKey;
    for (const CompatibilityCategory& category : m_categories)
        byKey.insert(category.key, &category);
    std::vector<CompatibilityCategory> shown;
    for (const char* key : kCompatibilityMainCategoryKeys) {
        if (const CompatibilityCategory* category = byKey.value(QLatin1String(key)))
            shown.push_back(*category);
    }
    return shown;
}

QVariantList CompatibilityPageState::categoryCards() const
{
    QVariantList cards;
    for (const CompatibilityCategory& category : mainCategories()) {
        const bool divided = compatibilityCategoryNeedsSubCategory(category.key);
        cards.append(QVariantMap{
            {QStringLiteral("key"), category.key},
            {QStringLiteral("title"), categoryLabel(category)},
            {QStringLiteral("subtitle"),
             divided ? QString::number(category.subCategories.size()) +
                           tr(QStringLiteral(" أقسام فرعية"), QStringLiteral(" subcategories"))
                     : formatCount(category.count) + tr(QStringLiteral(" موديل"), QStringLiteral(" models"))},
            {QStringLiteral("matchesLabel"),
             formatCount(category.matchCount) + tr(QStringLiteral(" توافق"), QStringLiteral(" matches"))},
            {QStringLiteral("accent"), accentColor(compatibilityCategoryAccent(category.key))},
            {QStringLiteral("asset"), assetUrl(compatibilityCategoryAsset(category.key))},
        });
    }
    return cards;
}

QString CompatibilityPageState::categorySectionSubtitle() const
{
    const std::size_t shown = mainCategories().size();
    if (m_isLoading && shown == 0)
        return tr(QStringLiteral("جاري تحميل البيانات"), QStringLiteral("Loading data"));
    return QString::number(shown) + tr(QStringLiteral(" أقسام رئيسية"), QStringLiteral(" main categories"));
}

QString CompatibilityPageState::categoryBrowserState() const
{
    if (!mainCategories().empty())
        return QStringLiteral("cards");
    if (m_isLoading)
        return QStringLiteral("loading");
    if (!m_errorCode.isEmpty())
        return QStringLiteral("error");
    return QStringLiteral("empty");
}

QVariantList CompatibilityPageState::subCategoryCards() const
{
    QVariantList cards;
    const CompatibilityCategory* item = selectedCategoryItem();
    if (!item)
        return cards;
    for (const CompatibilitySubCategory& sub : item->subCategories) {
        cards.append(QVariantMap{
            {QStringLiteral("key"), sub.key},
            {QStringLiteral("title"), subCategoryLabel(sub)},
            {QStringLiteral("subtitle"), formatCount(sub.count) + tr(QStringLiteral(" موديل"), QStringLiteral(" models"))},
            {QStringLiteral("matchesLabel"),
             formatCount(sub.matchCount) + tr(QStringLiteral(" توافق"), QStringLiteral(" matches"))},
            {QStringLiteral("accent"), accentColor(compatibilitySubCategoryAccent(sub.key, item->key))},
            {QStringLiteral("asset"), assetUrl(compatibilitySubCategoryAsset(sub.key))},
        });
    }
    return cards;
}

QString CompatibilityPageState::subCategorySectionSubtitle() const
{
    const CompatibilityCategory* item = selectedCategoryItem();
    return QString::number(item ? item->subCategories.size() : 0) + tr(QStringLiteral(" أقسام"), QStringLiteral(" sections"));
}

QString CompatibilityPageState::resultsState() const
{
    if (!m_hasSearched)
        return QStringLiteral("prompt");
    if (m_isLoading && m_records.empty())
        return QStringLiteral("loading");
    if (m_records.empty() && !m_errorCode.isEmpty())
        return QStringLiteral("error");
    if (!m_records.empty())
        return QStringLiteral("results");
    return QStringLiteral("empty");
}

QString CompatibilityPageState::resultsCountText() const
{
    return QString::number(m_records.size()) + u' ' + tr(QStringLiteral("نتيجة"), QStringLiteral("results"));
}

QString CompatibilityPageState::resultsQueryText() const
{
    return tr(QStringLiteral("للبحث: "), QStringLiteral("For: ")) + m_searchText.trimmed();
}

void CompatibilityPageState::rebuildRows()
{
    std::vector<CompatibilityRecordsModel::Row> rows;
    rows.reserve(m_records.size());
    QHash<QString, int> seen;
    const QString unnamed = tr(QStringLiteral("موديل غير مسمى"), QStringLiteral("Unnamed model"));
    for (const CompatibilityRecord& record : m_records) {
        CompatibilityRecordsModel::Row row;
        row.recordKey = record.recordKey();
        const int repeat = ++seen[row.recordKey];
        row.rowKey = repeat == 1 ? row.recordKey : row.recordKey + u'#' + QString::number(repeat);
        row.device = record.device.trimmed();
        row.title = row.device.isEmpty() ? unnamed : row.device;
        QStringList parts;
        const QString brand = record.selectedBrand.trimmed();
        if (!brand.isEmpty())
            parts.append(brand);
        QString label = recordSubCategoryLabel(record).trimmed();
        if (label.isEmpty())
            label = recordCategoryLabel(record).trimmed();
        if (!label.isEmpty())
            parts.append(label);
        row.labelLine = parts.join(QStringLiteral(" • "));
        row.matchCount = record.matchCount();
        row.visibleMatches = compatibilityVisibleMatches(record);
        row.extraInfo = record.extraInfo.join(u'\n');
        rows.push_back(std::move(row));
    }
    m_model->setRows(std::move(rows));
}

QVariantMap CompatibilityPageState::selectedRecord() const
{
    const CompatibilityRecordsModel::Row* row = m_model->find(m_expandedRowKey);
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

// --- measures ----------------------------------------------------------------------------------

bool CompatibilityPageState::isWide(double width) const
{
    return compatibilityIsWide(m_embedded, width);
}

double CompatibilityPageState::sideMargin(double width, double windowWidth) const
{
    if (m_embedded)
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
    return windowWidth > 390 ? 16 : 14;
}

QVariantMap CompatibilityPageState::grid(double width, bool withFeatured) const
{
    const CompatibilityGrid g = compatibilityGrid(width, withFeatured);
    return {{QStringLiteral("columns"), g.columns},
            {QStringLiteral("spacing"), g.spacing},
            {QStringLiteral("cardWidth"), g.cardWidth},
            {QStringLiteral("featuredScreens"), g.featuredScreens}};
}

double CompatibilityPageState::cardHeight(bool compact, bool featured) const
{
    return compatibilityCardHeight(compact, featured);
}

double CompatibilityPageState::listPaneWidth(double availableWidth) const
{
    return compatibilityListPaneWidth(availableWidth);
}

int CompatibilityPageState::detailColumns(double bodyWidth) const
{
    return compatibilityDetailColumns(bodyWidth);
}

double CompatibilityPageState::detailTileWidth(double bodyWidth) const
{
    return compatibilityDetailTileWidth(bodyWidth);
}
