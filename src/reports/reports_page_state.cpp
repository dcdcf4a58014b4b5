/*
 * Turns the figures kept by ReportsFigures into the display records the reports page binds to.
 * setOperations attaches a figures object and connects its changes, and those of the language,
 * currency and number locale, to rebuild. rebuild reads the data once, formats it through the
 * functions texts() bundles, and fills the sections, the tab cards and the header. Choosing a tab
 * only moves an index over sections that are already built. The geometry methods hold no state:
 * they pass the sizes they are given to the layout rules.
 */
#include "reports/reports_page_state.h"

#include "core/number_date_format.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "receivables/rules/expense_figures.h"
#include "reports/rules/report_layout.h"
#include "reports/report_sections.h"
#include "reports/reports_figures.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QDebug>

void ReportSectionState::setRows(QVariantList rows)
{
    // Equal rows end here without a signal, so a rebuild that changes only one section leaves what
    // is bound to the others alone.
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    Q_EMIT rowsChanged();
}

ReportsPageState::ReportsPageState(QObject* parent) : QObject(parent)
{
    // The sections are made once, in tab order, so a tab number is also its index in m_sections,
    // and the page owns them as their parent. section() relies on all of them being there.
    for (int i = 0; i < kReportsTabCount; ++i)
        m_sections.push_back(new ReportSectionState(i, this));
}

ReportsPageState::~ReportsPageState() = default;

void ReportsPageState::setOperations(ReportsFigures* figures)
{
    if (figures == m_figures)
        return;
    // The old connections go before the members are replaced. Otherwise a workshop that is no
    // longer shown would still trigger rebuilds, and attaching it again would run rebuild twice
    // for each change.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_figures = figures;
    m_workshop = figures ? &figures->workshop() : nullptr;
    if (m_workshop) {
        m_connections << connect(m_figures, &ReportsFigures::figuresChanged, this, &ReportsPageState::rebuild);
        for (auto signal : {&RegionalSettingsGroup::appLanguageChanged, &RegionalSettingsGroup::currencyCodeChanged})
            m_connections << connect(&m_workshop->settings().regional(), signal, this, &ReportsPageState::rebuild);
        m_connections << connect(m_workshop, &WorkshopController::numberDateLocaleChanged, this,
                                 &ReportsPageState::rebuild);
    }
    Q_EMIT operationsChanged();
    // This runs for a null object too: rebuild then empties the page instead of leaving the
    // previous workshop's records on it.
    rebuild();
}

ReportSectionState* ReportsPageState::sectionAt(int tab) const
{
    return tab >= 0 && tab < kReportsTabCount ? m_sections[size_t(tab)] : nullptr;
}

void ReportsPageState::selectTab(int tab)
{
    // Out-of-range tabs are dropped because section() indexes m_sections with m_selected
    // unchecked.
    if (tab < 0 || tab >= kReportsTabCount || tab == m_selected)
        return;
    m_selected = tab;
    Q_EMIT selectedTabChanged();
}

// Needs a non-null m_workshop, which rebuild checks before calling. The functions hold the plain
// workshop pointer and copies of the locale and language, so a set serves one rebuild and is made
// anew for the next; kept longer, it would miss a change of language.
ReportTexts ReportsPageState::texts() const
{
    WorkshopController* w = m_workshop;
    const RegionalSettings region = w->regional()->settings();
    const QString locale = numberFormattingLocale(region);
    const QString language = resolvedNumberDateLanguage(region);
    ReportTexts t;
    t.tr = [w](const QString& ar, const QString& en) { return w->tr(ar, en); };
    t.money = [w](double amount) { return w->regional()->formatMoney(amount); };
    t.dateTime = [w](qint64 ms) { return w->regional()->formatDateTimeFromMillis(ms); };
    t.monthLabel = [locale](qint64 ms) {
        return withLocaleDigits(QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy/MM")), locale);
    };
    t.compact = [locale](double amount) { return compactNumber(amount, locale); };
    // Arabic day names read in Sorani in a Kurdish interface; English ones stay as they are.
    t.dayName = [w, language](const QDate& date) {
        const QString name = shortDayName(date, language);
        return language == u"ar" ? w->tr(name, name) : name;
    };
    t.recurrence = [w](ExpenseRecurrenceUnit unit, qint64 interval) {
        const ExpenseLabel label = expenseRecurrenceLabel(unit, interval);
        return w->tr(label.ar, label.en);
    };
    t.resolution = [w](InventoryDamageResolution resolution) {
        const TextPair label = inventoryDamageResolutionLabel(resolution);
        return w->tr(label.ar, label.en);
    };
    t.statusLabel = [w](qint64 status) {
        const TextPair label = deviceStatusLabel(status);
        return w->tr(label.ar, label.en);
    };
    return t;
}

void ReportsPageState::rebuild()
{
    // Both members are QPointers, so this also catches an object that was destroyed after it was
    // attached.
    if (!m_workshop || !m_figures) {
        for (ReportSectionState* s : m_sections)
            s->setRows({});
        m_tabs.clear();
        m_header.clear();
        Q_EMIT tabsChanged();
        Q_EMIT headerChanged();
        return;
    }
    try {
        // Brings every group up to date in one call, so the sections, badges and header below all
        // describe the same state.
        const ReportsData& data = m_figures->data();
        const ReportTexts t = texts();
        for (int i = 0; i < kReportsTabCount; ++i)
            m_sections[size_t(i)]->setRows(reportSection(ReportsTab(i), data, t));
        QVariantList tabs = reportTabCards(data, t);
        // The cards are rebuilt only when a text or badge changed, so the focused card keeps
        // its focus.
        if (tabs != m_tabs) {
            m_tabs = std::move(tabs);
            Q_EMIT tabsChanged();
        }
        const QString updated = withLocaleDigits(Clock::instance().nowLocal().toString(QStringLiteral("yyyy/MM/dd - HH:mm")),
                                                 numberFormattingLocale(m_workshop->regional()->settings()));
        m_header = reportHeaderCard(data, t, updated);
    } catch (const std::exception& e) {
        // A failure part way leaves a mix that is still displayable: sections already set keep
        // their new rows, while later ones, and the header, keep what they had.
        qWarning().noquote() << "Reports page figures could not be built:" << e.what();
    }
    Q_EMIT headerChanged();
}

int ReportsPageState::metricGridColumns(double width, double minTileWidth) const
{
    // The column count and the tile width come from the same layout, so they fit together only
    // when both are asked with the same two widths.
    return metricGridLayout(width, minTileWidth).columns;
}

double ReportsPageState::metricTileWidth(double width, double minTileWidth) const
{
    return metricGridLayout(width, minTileWidth).tileWidth;
}

bool ReportsPageState::sideBySide(double width, int count) const
{
    return adaptiveColumnsSideBySide(width, count);
}

bool ReportsPageState::tabStripScrolls(double width) const
{
    return tabStripLayout(width).scrolls;
}

int ReportsPageState::tabColumns(double width) const
{
    return tabStripLayout(width).columns;
}

double ReportsPageState::tabCardWidth(double width) const
{
    return tabStripLayout(width).cardWidth;
}

double ReportsPageState::chartHeight(double screenHeight) const
{
    return barChartGeometry(screenHeight).chartHeight;
}

double ReportsPageState::chartBarHeight(double value, double scale, double screenHeight) const
{
    // Uses the same geometry as chartHeight, so a bar matches its chart when both get the same
    // screen height.
    return barHeight(value, scale, barChartGeometry(screenHeight));
}
