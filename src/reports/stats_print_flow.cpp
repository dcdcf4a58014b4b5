/*
 * Drives the statistics print as a small state machine that QML dialogs call into. A run goes from
 * Idle to Period, then to Confirm directly or by way of Range, and back to Idle when it prints or
 * is cancelled. The choosing and confirming calls check the current step and ignore anything that
 * arrives out of turn. The label and range gathered on the way are kept in members, and the print
 * is started from them.
 */
#include "reports/stats_print_flow.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "reports/printed_reports.h"

namespace {

// The position in this array is the `value` that periods() hands out and the index choosePeriod()
// takes back, so both follow any change of order.
constexpr StatsReportPeriod kPeriods[] = {StatsReportPeriod::Daily, StatsReportPeriod::Weekly, StatsReportPeriod::Monthly,
                                          StatsReportPeriod::Yearly, StatsReportPeriod::Custom};

// Months run from 1 to 12 as in QDate, and chooseRange() expects them the same way; a JavaScript
// Date counts them from 0.
QVariantMap dayMap(const QDate& day)
{
    return {{QStringLiteral("year"), day.year()}, {QStringLiteral("month"), day.month()}, {QStringLiteral("day"), day.day()}};
}

} // namespace

StatsPrintFlow::StatsPrintFlow(QObject* parent) : QObject(parent) {}

void StatsPrintFlow::setOperations(PrintedReports* operations)
{
    if (operations == m_operations)
        return;
    // Must run while m_operations still names the old object. The language connection below is
    // made on the settings' regional group, so disconnecting the workshop alone would not end it,
    // and the old workshop could still trigger textsChanged.
    if (m_operations) {
        disconnect(&m_operations->workshop(), nullptr, this, nullptr);
        m_operations->workshop().settings().disconnectReceiver(this);
    }
    m_operations = operations;
    if (m_operations)
        connect(&m_operations->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                &StatsPrintFlow::textsChanged);
    Q_EMIT operationsChanged();
    // The period labels and the picker language are read through the operations, so bindings must
    // read them again.
    Q_EMIT textsChanged();
}

QDate StatsPrintFlow::today() const
{
    return Clock::instance().nowLocal().date();
}

QVariantList StatsPrintFlow::periods() const
{
    QVariantList out;
    if (!m_operations)
        return out;
    int index = 0;
    for (StatsReportPeriod period : kPeriods)
        out << QVariantMap{{QStringLiteral("value"), index++},
                           {QStringLiteral("label"), statsPeriodLabel(m_operations->workshop(), period)},
                           {QStringLiteral("icon"), period == StatsReportPeriod::Custom ? QStringLiteral("calendar")
                                                                                         : QStringLiteral("file-text")}};
    return out;
}

QString StatsPrintFlow::confirmationMessage() const
{
    if (!m_operations || m_step != Step::Confirm)
        return {};
    return statsConfirmationMessage(m_operations->workshop(), m_label, m_range);
}

// The picker days are worked out from today's date at each read. Their notify signal is
// stepChanged, so entering the Range step refreshes them even if the date has changed since the
// last run.
QVariantMap StatsPrintFlow::pickerFirstDay() const
{
    return dayMap(statsCustomSelectableDays(today()).first);
}

QVariantMap StatsPrintFlow::pickerLastDay() const
{
    return dayMap(statsCustomSelectableDays(today()).last);
}

QVariantMap StatsPrintFlow::pickerStart() const
{
    return dayMap(statsCustomInitialRange(today()).first);
}

QVariantMap StatsPrintFlow::pickerEnd() const
{
    return dayMap(statsCustomInitialRange(today()).last);
}

QString StatsPrintFlow::pickerLanguage() const
{
    return m_operations && m_operations->workshop().isArabicLanguage() ? QStringLiteral("ar") : QStringLiteral("en");
}

// Emits even when the step stays the same, so beginning again in the Period step still refreshes
// the bindings.
void StatsPrintFlow::setStep(Step step)
{
    m_step = step;
    Q_EMIT stepChanged();
}

void StatsPrintFlow::begin()
{
    setStep(Step::Period);
}

void StatsPrintFlow::choosePeriod(int index)
{
    // The index comes from QML, so it is checked against the array: with five periods, 0 to 4
    // pass.
    if (!m_operations || m_step != Step::Period || index < 0 || index >= int(std::size(kPeriods)))
        return;
    m_period = kPeriods[index];
    m_label = statsPeriodLabel(m_operations->workshop(), m_period);
    if (const std::optional<StatsReportRange> range = statsPeriodRange(m_period, today())) {
        // The label and range must be stored before the step changes, because stepChanged makes
        // bindings read confirmationMessage() at once. The request signal comes last, so its
        // handlers already find the Confirm step.
        m_range = *range;
        setStep(Step::Confirm);
        Q_EMIT confirmationRequested();
        return;
    }
    // No range was returned, so the person has to pick one.
    setStep(Step::Range);
    Q_EMIT rangeRequested();
}

void StatsPrintFlow::chooseRange(int firstYear, int firstMonth, int firstDay, int lastYear, int lastMonth, int lastDay)
{
    const QDate first(firstYear, firstMonth, firstDay);
    const QDate last(lastYear, lastMonth, lastDay);
    // An impossible date such as 30 February is ignored and the step stays at Range, so the picker
    // can answer again.
    if (m_step != Step::Range || !first.isValid() || !last.isValid())
        return;
    m_range = orderedStatsRange(first, last);
    setStep(Step::Confirm);
    Q_EMIT confirmationRequested();
}

void StatsPrintFlow::confirm()
{
    if (!m_operations || m_step != Step::Confirm)
        return;
    // Leaving Confirm before the print starts makes a second confirm() do nothing. The label and
    // range are untouched by this.
    setStep(Step::Idle);
    // Started and left to run: the print reports its own outcome.
    m_operations->printStatisticsRangeReport(m_range.first, m_label, m_range.last);
}

void StatsPrintFlow::cancel()
{
    // Cancelling an idle flow emits nothing.
    if (m_step != Step::Idle)
        setStep(Step::Idle);
}

void StatsPrintFlow::cancelAt(int step)
{
    // A dialog also reports closing after a successful choice. When the period sheet closes with
    // step 1 while the flow is already at Confirm, 3, the run goes on.
    if (int(m_step) == step)
        cancel();
}
