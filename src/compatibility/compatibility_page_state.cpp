/*
 * Holds the compatibility page's selection, search and results, and fetches its data through
 * CompatibilityOperations. Loads and searches are coroutines that share m_serial: each takes a
 * number before it waits and drops its answer if the number has moved on, so the latest action
 * wins. Steps that make a running request pointless take a new number as well. Rows shown in
 * m_model are built from m_records, so a change to the records must be followed by rebuildRows and
 * then `changed`. Until setOperations supplies the operations, nothing is fetched and texts are in
 * English.
 */
#include "compatibility/compatibility_page_state.h"

#include "compatibility/compatibility_operations.h"
#include "compatibility/rules/compatibility_vocabulary.h"
#include "core/held_operations.h"
#include "core/number_date_format.h"
#include "core/workshop_controller.h"

#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QPointer>

namespace {

// A code and not a text to show; the sections only test whether m_errorCode is empty.
const QString kSignedOutCode = QStringLiteral("google_session_required");

} // namespace

// --- the page state ---------------------------------------------------------------------------

CompatibilityPageState::CompatibilityPageState(QObject* parent)
    : QObject(parent), m_model(std::make_unique<CompatibilityRecordsModel>())
{
}

CompatibilityPageState::~CompatibilityPageState() = default;

WorkshopController* CompatibilityPageState::workshop() const
{
    // Null until operations are set, so each use has to test it first.
    return m_operations ? &m_operations->workshop() : nullptr;
}

QString CompatibilityPageState::tr(const QString& ar, const QString& en) const
{
    const WorkshopController* controller = workshop();
    return controller ? controller->tr(ar, en) : en;
}

void CompatibilityPageState::setOperations(CompatibilityOperations* operations)
{
    if (!holdOperations(*this, m_operations, operations))
        return;
    if (m_operations) {
        // Remembered so that onSignedInChanged can tell a real change from a repeated signal.
        // Nothing is loaded here; that is left to open() or to a later sign-in.
        m_lastSignedIn = m_operations->isCloudSignedIn();
        connect(m_operations, &CompatibilityOperations::isCloudSignedInChanged, this,
                &CompatibilityPageState::onSignedInChanged);
        // Texts built here follow the language and the number-and-date setting.
        const auto retranslate = [this] {
            // Row titles and labels are stored in the model as finished text, so they must be
            // built again. Texts of the sections are built when read and need only the signal.
            rebuildRows();
            Q_EMIT changed();
        };
        connect(&m_operations->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                retranslate);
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
    // Must follow the assignment, because scheduleSearch looks at the new text.
    scheduleSearch();
    Q_EMIT changed();
}

bool CompatibilityPageState::signedIn() const
{
    return m_operations && m_operations->isCloudSignedIn();
}

// Drops the records, the open card and the mark of a finished search, but leaves the loading flag
// and error code to the caller. It emits no `changed`, so callers do that once their other fields
// are set.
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
    if (!m_browse.hasLeafSelection() || hasSearchText())
        return;
    nextSerial();
    // With nothing shown and nothing running there is nothing to reset, and the extra signal is
    // spared.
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
    // With the categories gone and an error code set, the category browser shows its error state
    // instead of old cards.
    m_categories.clear();
    m_errorCode = kSignedOutCode;
    clearResults();
    Q_EMIT changed();
}

void CompatibilityPageState::open()
{
    // When signed out this does nothing; onSignedInChanged makes the load once the sign-in
    // arrives.
    if (signedIn())
        loadOverview(true);
}

void CompatibilityPageState::loadOverview(bool force)
{
    // The lambda captures nothing and takes its values as parameters, since those are copied into
    // the coroutine's frame. Captures would live in the temporary lambda, which is gone after this
    // statement while the coroutine may still be waiting.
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
    // The page may be destroyed during the wait, and this pointer then turns null.
    QPointer<CompatibilityPageState> self(this);
    CompatibilitySearchResult result;
    try {
        auto pending = m_operations->fetchCompatibilityOverview(force);
        result = co_await pending;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Compatibility overview error:" << e.what();
        // A failure becomes an ordinary result, so the path below still ends the loading state and
        // stores the error code.
        result = CompatibilitySearchResult::empty(QStringLiteral("network_error"));
    }
    // self is tested first because m_serial may not be read once the page is gone. If this load
    // took 5 and a search then took 6, the load ends here without touching the search's state.
    if (!self || serial != m_serial)
        co_return;
    // An answer without categories, such as a failed one, keeps the cards already loaded.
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
    // Without a leaf there is nothing to search in, so the same request refreshes the overview.
    if (!m_browse.hasLeafSelection()) {
        auto overview = loadOverviewTask(forceRefresh);
        co_await overview;
        co_return;
    }
    const QString query = m_searchText.trimmed();
    // A text of spaces alone counts as no query: it outdates any running request and returns the
    // page to its prompt.
    if (query.isEmpty()) {
        nextSerial();
        m_isLoading = false;
        clearResults();
        Q_EMIT changed();
        co_return;
    }
    const quint64 serial = nextSerial();
    m_isLoading = true;
    // Set before the wait so that the results leave the "prompt" state at once. m_records stays as
    // it is, which keeps earlier rows on screen meanwhile.
    m_hasSearched = true;
    m_expandedRowKey.clear();
    m_errorCode.clear();
    Q_EMIT changed();
    QPointer<CompatibilityPageState> self(this);
    CompatibilitySearchResult result;
    try {
        auto pending = m_operations->searchCompatibility(m_categoryKey, forceRefresh, query, m_subCategoryKey);
        result = co_await pending;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Compatibility search error:" << e.what();
        result = CompatibilitySearchResult::empty(QStringLiteral("network_error"));
    }
    if (!self || serial != m_serial)
        co_return;
    m_records = std::move(result.records);
    // Cleared a second time because a card among the old rows may have been opened during the
    // wait.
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
    // The text is cleared while the old selection still stands, so scheduleSearch judges the leaf
    // being left and can drop its running search.
    setSearchText(QString());
    m_categoryKey = key;
    m_subCategoryKey.clear();
    clearResults();
    Q_EMIT changed();
    // Focus moves to the search field only when this category leads straight to it; otherwise a
    // subcategory must be chosen first.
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
    // One level per call: the subcategory goes first and the category only on the next call. At
    // the top level just the text and results are cleared.
    if (!m_subCategoryKey.isEmpty())
        m_subCategoryKey.clear();
    else if (!m_categoryKey.isEmpty())
        m_categoryKey.clear();
    clearResults();
    Q_EMIT changed();
}

// --- the texts of the result rows---------------------------------------------------------------------

QString CompatibilityPageState::recordCategoryLabel(const CompatibilityRecord& record) const
{
    const CompatibilityLabel label = compatibilityCategoryLabel(record.categoryKey);
    return label.known ? tr(label.ar, label.en) : record.displayCategory();
}

QString CompatibilityPageState::recordSubCategoryLabel(const CompatibilityRecord& record) const
{
    // These two keys give no label of their own, so rebuildRows falls back to the category's
    // label.
    if (record.subCategoryKey == u"general_screens" || record.subCategoryKey == u"general_battery")
        return QString();
    const CompatibilityLabel label = compatibilitySubCategoryLabel(record.subCategoryKey);
    return label.known ? tr(label.ar, label.en) : record.displaySubCategory();
}

QString CompatibilityPageState::formatCount(qint64 value) const
{
    const WorkshopController* controller = workshop();
    const bool arabic = controller && resolvedNumberDateLanguage(controller->regional()->settings()) == u"ar";
    // If the pattern cannot be applied, the plain digits are used, so a count is never blank.
    return formatNumberPattern(arabic ? QStringLiteral("ar_IQ") : QStringLiteral("en"), QStringLiteral("#,##0"),
                               double(value), 0)
        .value_or(QString::number(value));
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
        // A new key starts at 0 in `seen`, so the first record gets 1 and keeps its plain key.
        // Three records with key k become k, k#2 and k#3, which lets each card open by itself. The
        // same records in the same order give the same keys, so an open card survives a change of
        // language.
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
        // Blank parts were left out above, so no separator stands alone: brand and label give
        // "brand • label", and a missing brand gives just the label.
        row.labelLine = parts.join(QStringLiteral(" • "));
        row.matchCount = record.matchCount();
        row.visibleMatches = compatibilityVisibleMatches(record);
        row.extraInfo = record.extraInfo.join(u'\n');
        rows.push_back(std::move(row));
    }
    m_model->setRows(std::move(rows));
}

