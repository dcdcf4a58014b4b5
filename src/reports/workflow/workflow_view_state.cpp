/*
 * Turns the published analysis into the texts, colours and row lists that the views show. It keeps
 * two copies: m_result follows the orchestrator through reload, while m_sheet is taken when the
 * sheet opens and stays fixed until it is closed or opened again. The getters build their values
 * from these copies on each read, so a change of language or number format needs only the change
 * signals. Operations and workshop can be set in either order; while one is missing, the getters
 * that need it return empty or neutral values.
 */
#include "reports/workflow/workflow_view_state.h"

#include "core/workshop_controller.h"
#include "reports/workflow/workflow_orchestrator.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QColor kRed(0xEF, 0x44, 0x44);
const QColor kGreen(0x16, 0xA3, 0x4A);
const QColor kMint(0x10, 0xB9, 0x81);
// The middle step of riskColor and urgencyColor, between kMint below and kRed above.
const QColor kDeepGreen(0x05, 0x96, 0x69);
const QColor kBlue(0x0E, 0xA5, 0xE9);
const QColor kGrey(0x8B, 0x92, 0xA5);

// These limits cut only the sheet's rows, while the chips count the whole lists: 20 inventory
// suggestions read as 20 on the chip and fill 8 rows.
constexpr int kQueueShown = 15;
constexpr int kInventoryShown = 8;
constexpr int kReassignmentsShown = 6;
constexpr int kCashierShown = 8;

QVariantMap chip(const QString& text, const QString& icon, const QColor& color)
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("icon"), icon}, {QStringLiteral("color"), color}};
}

QString percentText(double value)
{
    // Rounds to the nearest whole number, halves upward for these positive risks: 79.4 reads 79%
    // and 79.5 reads 80%.
    return QString::number(qint64(std::round(value))) + QLatin1Char('%');
}

} // namespace

WorkflowViewState::WorkflowViewState(QObject* parent) : PageState(parent) {}

void WorkflowViewState::setOperations(WorkflowOrchestrator* operations)
{
    // Setting the same object again must stop here, or the connections below would be made twice
    // and each signal handled twice.
    if (operations == m_operations)
        return;
    // The old orchestrator may live on, so its signals are cut before the new one takes its place.
    if (m_operations)
        m_operations->disconnect(this);
    m_operations = operations;
    if (operations) {
        // Only a new result needs the typed copy renewed. The running flag and the error are read
        // from the orchestrator on demand, so for them a notification is enough.
        connect(operations, &WorkflowOrchestrator::workflowOrchestratorResultChanged, this, &WorkflowViewState::reload);
        connect(operations, &WorkflowOrchestrator::isWorkflowOrchestratorRunningChanged, this, &WorkflowViewState::viewChanged);
        connect(operations, &WorkflowOrchestrator::workflowOrchestratorErrorChanged, this, &WorkflowViewState::viewChanged);
    }
    Q_EMIT operationsChanged();
    Q_EMIT sheetChanged();
    // Comes after m_operations is replaced, because it reads the result from there; with no
    // operations it clears the card's copy.
    reload();
}

void WorkflowViewState::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    if (m_workshop) {
        m_workshop->disconnect(this);
        // The settings groups are objects of their own, so disconnecting the workshop alone would
        // leave the connection to the cloud group made below in place.
        m_workshop->settings().disconnectReceiver(this);
    }
    m_workshop = workshop;
    watchLanguage(workshop);
    if (workshop) {
        connect(&workshop->settings().cloud(), &CloudSettingsGroup::togetherAiEnabledChanged, this,
                &WorkflowViewState::viewChanged);
        // Dates and numbers appear on the card and in the sheet, so a new locale has to refresh
        // both, which retranslate does.
        connect(workshop, &WorkshopController::numberDateLocaleChanged, this, &WorkflowViewState::retranslate);
    }
    Q_EMIT workshopChanged();
    // The sheet's texts too speak the workshop's language.
    Q_EMIT sheetChanged();
    reload();
}

void WorkflowViewState::reload()
{
    // Gives none without operations, before the first run and after switching off. An open sheet
    // is not touched, as it has its own copy.
    m_result = m_operations ? workflowResultOf(m_operations->workflowOrchestratorResult()) : std::nullopt;
    Q_EMIT viewChanged();
}

void WorkflowViewState::retranslate()
{
    // Nothing is stored in translated form: the views read the getters again and get the text in
    // the new language.
    Q_EMIT viewChanged();
    Q_EMIT sheetChanged();
}

QString WorkflowViewState::trStored(const QString& ar, const QString& en) const
{
    // Without a workshop the language is unknown, and the English text is the fallback.
    if (!m_workshop)
        return en;
    // Outside Kurdish the stored Arabic and English texts are complete, so one of them is taken
    // whole.
    if (!m_workshop->isKurdishLanguage())
        return m_workshop->tr(ar, en);
    // The analysis joins its sentences and reasons into one text: Sorani is derived piece by
    // piece, each sentence or reason on its own.
    static const QRegularExpression boundary(QStringLiteral(" • |(?<=\\.) "));
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = boundary.globalMatch(ar);
    // The text "A. B • C" gives the pieces "A.", "B" and "C". The look-behind leaves the full stop
    // with its sentence, and a point without a space after it, as in 1.5, does not split.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString piece = ar.mid(from, m.capturedStart() - from);
        // The Arabic piece is passed for both languages, because the English text is not cut up
        // alongside it. The separator found is put back, so the joined text keeps its shape.
        out += m_workshop->tr(piece, piece) + m.captured();
        from = m.capturedEnd();
    }
    // What follows the last separator, or the whole text when there was none.
    const QString last = ar.mid(from);
    return out + m_workshop->tr(last, last);
}

bool WorkflowViewState::isRunning() const
{
    return m_operations && m_operations->isWorkflowOrchestratorRunning();
}

bool WorkflowViewState::isEnabled() const
{
    return m_workshop && m_workshop->settings().cloud().togetherAiEnabled();
}

QString WorkflowViewState::errorText() const
{
    // An error made only of spaces counts as no error.
    return m_operations ? m_operations->workflowOrchestratorError().trimmed() : QString();
}

QString WorkflowViewState::badgeText() const
{
    return m_result ? tr(QStringLiteral("مدعوم بالذكاء"), QStringLiteral("AI Powered"))
                    : tr(QStringLiteral("جاهز للتحليل"), QStringLiteral("Ready to analyze"));
}

QString WorkflowViewState::summaryText() const
{
    if (!m_result)
        return tr(QStringLiteral("شغّل التحليل الذكي لمعرفة الأجهزة المعرضة للتأخير."),
                  QStringLiteral("Run smart analysis to identify devices at delay risk."));
    return trStored(m_result->summaryAr, m_result->summaryEn);
}

QVariantList WorkflowViewState::chips() const
{
    QVariantList out;
    // Without a result the count is 0, so the first chip is still shown, in green.
    const int late = m_result ? m_result->predictedDelayedCount : 0;
    out << chip(tr(QStringLiteral("متوقع تأخيره اليوم"), QStringLiteral("Predicted delayed today")) + QStringLiteral(": ")
                    + QString::number(late),
                QStringLiteral("clock"), late > 0 ? kRed : kGreen);
    // The other chips need the result for their counts and the workshop for the date, so the list
    // ends after one chip when either is missing.
    if (!m_result || !m_workshop)
        return out;
    const WorkflowOrchestratorResult& r = *m_result;
    // One critical suggestion is enough to turn the whole chip red, whatever the count.
    const bool inventoryCritical = std::any_of(r.inventorySuggestions.begin(), r.inventorySuggestions.end(),
                                               [](const WorkflowInventorySuggestion& s) { return s.critical; });
    out << chip(tr(QStringLiteral("اقتراحات المخزون"), QStringLiteral("Inventory suggestions")) + QStringLiteral(": ")
                    + QString::number(r.inventorySuggestions.size()),
                QStringLiteral("package"), inventoryCritical ? kRed : kBlue);
    const bool cashierCritical = std::any_of(r.cashierSuggestions.begin(), r.cashierSuggestions.end(),
                                             [](const WorkflowCashierSuggestion& s) { return s.critical; });
    out << chip(tr(QStringLiteral("اقتراحات الكاشير"), QStringLiteral("Cashier suggestions")) + QStringLiteral(": ")
                    + QString::number(r.cashierSuggestions.size()),
                QStringLiteral("register"), cashierCritical ? kRed : kGreen);
    // The first entry stands for the top one: the view keeps the order of the analysis and does
    // not sort. With no open tickets the chip is left out.
    if (!r.riskEntries.empty()) {
        const WorkflowRiskEntry& top = r.riskEntries.front();
        out << chip(tr(QStringLiteral("الأعلى خطورة"), QStringLiteral("Top risk")) + QStringLiteral(": ") + top.device.ticketId
                        + QStringLiteral(" (") + percentText(top.riskPercent) + QStringLiteral(")"),
                    QStringLiteral("warning"), riskColor(top.riskPercent));
    }
    out << chip(tr(QStringLiteral("آخر تحديث"), QStringLiteral("Last update")) + QStringLiteral(": ")
                    + m_workshop->regional()->formatDateTimeFromMillis(r.generatedAtMs),
                QStringLiteral("calendar"), kGrey);
    return out;
}

QString WorkflowViewState::topTicketId() const
{
    // The check has to come first, since front() on an empty vector is undefined; the other top
    // getters rely on it in the same way.
    return hasTopPriority() ? m_result->riskEntries.front().device.ticketId.toString() : QString();
}

QString WorkflowViewState::topLine() const
{
    if (!hasTopPriority())
        return QString();
    const DeviceModel& d = m_result->riskEntries.front().device;
    return d.customerName + QStringLiteral(" • ") + d.deviceModel;
}

QString WorkflowViewState::topRiskLabel() const
{
    // The workshop is needed as well, because the label is translated through it.
    return hasTopPriority() && m_workshop ? riskLabel(m_result->riskEntries.front().riskPercent, *m_workshop) : QString();
}

QColor WorkflowViewState::topRiskColor() const
{
    return hasTopPriority() ? riskColor(m_result->riskEntries.front().riskPercent) : kGreen;
}

QString WorkflowViewState::lastAnalysisText() const
{
    if (!m_result || !m_workshop)
        return tr(QStringLiteral("لم يتم تنفيذ أي تحليل لسير العمل بعد."),
                  QStringLiteral("No workflow analysis has been executed yet."));
    return tr(QStringLiteral("آخر تحليل"), QStringLiteral("Last analysis")) + QStringLiteral(": ")
           + m_workshop->regional()->formatDateTimeFromMillis(m_result->generatedAtMs);
}

// --- the sheet ------------------------------------------------------------------------------

bool WorkflowViewState::openSheet()
{
    // There is nothing to show before the first result, and false tells the caller that no sheet
    // was opened.
    if (!m_result)
        return false;
    // A copy, so a run that finishes or a switch-off while the sheet is open does not change the
    // rows being read. Opening again replaces it with the latest result.
    m_sheet = m_result;
    Q_EMIT sheetChanged();
    return true;
}

void WorkflowViewState::closeSheet()
{
    // Closing a sheet that is not open sends no signal.
    if (!m_sheet)
        return;
    m_sheet.reset();
    Q_EMIT sheetChanged();
}

QString WorkflowViewState::sheetLastAnalysis() const
{
    // Shows the time of the sheet's own copy, which can be older than the one lastAnalysisText
    // shows on the card.
    if (!m_sheet || !m_workshop)
        return QString();
    return tr(QStringLiteral("آخر تحليل"), QStringLiteral("Last analysis")) + QStringLiteral(": ")
           + m_workshop->regional()->formatDateTimeFromMillis(m_sheet->generatedAtMs);
}

QString WorkflowViewState::sheetSummary() const
{
    return m_sheet ? trStored(m_sheet->summaryAr, m_sheet->summaryEn) : QString();
}

QVariantList WorkflowViewState::sheetQueue() const
{
    QVariantList out;
    // The workshop is required here because dueLabel takes it by reference.
    if (!m_sheet || !m_workshop)
        return out;
    const WorkshopController& w = *m_workshop;
    for (size_t i = 0; i < m_sheet->riskEntries.size() && i < kQueueShown; ++i) {
        const WorkflowRiskEntry& e = m_sheet->riskEntries[i];
        // A name made only of spaces becomes empty here and is shown as unassigned, in grey.
        const QString technician = e.device.technicianName.trimmed();
        QVariantList chips;
        chips << chip(dueLabel(e, w), QStringLiteral("clock"), kRed)
              << chip(QString::number(e.estimatedMinutes) + QLatin1Char(' ') + tr(QStringLiteral("د"), QStringLiteral("m")),
                      QStringLiteral("wrench"), kBlue)
              << chip(technician.isEmpty() ? tr(QStringLiteral("غير مسند"), QStringLiteral("Unassigned")) : technician,
                      QStringLiteral("user"), technician.isEmpty() ? kGrey : kDeepGreen)
              << chip(e.partAvailable ? tr(QStringLiteral("القطعة متوفرة"), QStringLiteral("Part available"))
                                      : tr(QStringLiteral("القطعة ناقصة"), QStringLiteral("Part missing")),
                      QStringLiteral("package"), e.partAvailable ? kGreen : kRed);
        out << QVariantMap{
            {QStringLiteral("riskText"), tr(QStringLiteral("الخطورة"), QStringLiteral("Risk")) + QLatin1Char(' ')
                                             + percentText(e.riskPercent)},
            {QStringLiteral("riskColor"), riskColor(e.riskPercent)},
            {QStringLiteral("priorityText"), tr(QStringLiteral("الأولوية"), QStringLiteral("Priority")) + QLatin1Char(' ')
                                                 + QString::number(e.priorityScore)},
            {QStringLiteral("ticketText"), QStringLiteral("#") + e.device.ticketId},
            {QStringLiteral("title"), e.device.customerName + QStringLiteral(" • ") + e.device.deviceModel},
            {QStringLiteral("reasons"), trStored(e.reasonsAr, e.reasonsEn)},
            {QStringLiteral("chips"), chips},
        };
    }
    return out;
}

QVariantList WorkflowViewState::sheetInventory() const
{
    QVariantList out;
    if (!m_sheet)
        return out;
    for (size_t i = 0; i < m_sheet->inventorySuggestions.size() && i < kInventoryShown; ++i) {
        const WorkflowInventorySuggestion& s = m_sheet->inventorySuggestions[i];
        QVariantList chips;
        // The last of these chips sets usage against its window: 6 expected over 14 days reads
        // 6/14d in English. The order chip is red as soon as something should be ordered.
        chips << chip(tr(QStringLiteral("المتوفر"), QStringLiteral("Available")) + QStringLiteral(": ")
                          + QString::number(s.availableQuantity),
                      QStringLiteral("box"), kBlue)
              << chip(tr(QStringLiteral("الطلب المقترح"), QStringLiteral("Suggested order")) + QStringLiteral(": ")
                          + QString::number(s.suggestedOrder),
                      QStringLiteral("cart-plus"), s.suggestedOrder > 0 ? kRed : kGreen)
              << chip(tr(QStringLiteral("الاستهلاك المتوقع"), QStringLiteral("Expected usage")) + QStringLiteral(": ")
                          + QString::number(s.expectedUsage) + QLatin1Char('/') + QString::number(s.usageWindowDays)
                          + tr(QStringLiteral("ي"), QStringLiteral("d")),
                      QStringLiteral("trending-up"), kDeepGreen);
        // With no open demand the chip is left out and does not show a zero.
        if (s.openDemand > 0)
            chips << chip(tr(QStringLiteral("احتياج مفتوح"), QStringLiteral("Open demand")) + QStringLiteral(": ")
                              + QString::number(s.openDemand),
                          QStringLiteral("smartphone"), kBlue);
        out << QVariantMap{
            {QStringLiteral("title"), s.itemName},
            {QStringLiteral("pillText"), tr(QStringLiteral("الإلحاح"), QStringLiteral("Urgency")) + QLatin1Char(' ')
                                             + QString::number(s.urgency)},
            {QStringLiteral("pillColor"), urgencyColor(s.urgency, s.critical)},
            {QStringLiteral("chips"), chips},
            {QStringLiteral("reason"), trStored(s.reasonAr, s.reasonEn)},
        };
    }
    return out;
}

QVariantList WorkflowViewState::sheetReassignments() const
{
    QVariantList out;
    if (!m_sheet)
        return out;
    for (size_t i = 0; i < m_sheet->reassignments.size() && i < kReassignmentsShown; ++i) {
        const WorkflowReassignmentSuggestion& s = m_sheet->reassignments[i];
        // The technicians' names appear as the analysis stored them; only the reason is
        // translated.
        out << QVariantMap{
            {QStringLiteral("ticketText"), QStringLiteral("#") + s.ticketId},
            {QStringLiteral("route"), s.fromTechnician + QStringLiteral(" ⟶ ") + s.toTechnician},
            {QStringLiteral("reason"), trStored(s.reasonAr, s.reasonEn)},
        };
    }
    return out;
}

QVariantList WorkflowViewState::sheetCashier() const
{
    QVariantList out;
    if (!m_sheet)
        return out;
    for (size_t i = 0; i < m_sheet->cashierSuggestions.size() && i < kCashierShown; ++i) {
        const WorkflowCashierSuggestion& s = m_sheet->cashierSuggestions[i];
        // The title is translated as one phrase, the message through trStored because it may hold
        // several sentences.
        out << QVariantMap{
            {QStringLiteral("title"), tr(s.titleAr, s.titleEn)},
            {QStringLiteral("pillText"), tr(QStringLiteral("الأولوية"), QStringLiteral("Priority")) + QLatin1Char(' ')
                                             + QString::number(s.priority)},
            {QStringLiteral("pillColor"), urgencyColor(s.priority, s.critical)},
            {QStringLiteral("detail"), trStored(s.messageAr, s.messageEn)},
        };
    }
    return out;
}

// --- labels ---------------------------------------------------------------------------------

QString WorkflowViewState::riskLabel(double risk, const WorkshopController& workshop)
{
    // The limits belong to the upper step: 80 is High, 79.9 and 60 are Medium, 59.9 is Low.
    if (risk >= 80)
        return workshop.tr(QStringLiteral("مرتفع"), QStringLiteral("High"));
    if (risk >= 60)
        return workshop.tr(QStringLiteral("متوسط"), QStringLiteral("Medium"));
    return workshop.tr(QStringLiteral("منخفض"), QStringLiteral("Low"));
}

QColor WorkflowViewState::riskColor(double risk)
{
    // Uses the limits of riskLabel, so word and colour agree; a change to one needs the same
    // change in the other.
    return risk >= 80 ? kRed : risk >= 60 ? kDeepGreen : kMint;
}

QString WorkflowViewState::dueLabel(const WorkflowRiskEntry& entry, const WorkshopController& workshop)
{
    // No due time is a case of its own, distinct from 0 hours, which reads "In 0h".
    if (!entry.hoursToDue)
        return workshop.tr(QStringLiteral("بدون موعد"), QStringLiteral("No due date"));
    const qint64 hours = *entry.hoursToDue;
    if (hours >= 0)
        return workshop.tr(QStringLiteral("خلال %1 س"), QStringLiteral("In %1h")).arg(hours);
    // The sign is turned because the wording already says late: -5 reads "Overdue by 5h".
    return workshop.tr(QStringLiteral("متأخر منذ %1 س"), QStringLiteral("Overdue by %1h")).arg(-hours);
}

QColor WorkflowViewState::urgencyColor(int value, bool critical)
{
    // The critical mark outranks the number: a critical entry of 10 is red. Otherwise 85 and above
    // is red, 65 to 84 deep green, and 64 or less mint.
    if (critical || value >= 85)
        return kRed;
    return value < 65 ? kMint : kDeepGreen;
}
