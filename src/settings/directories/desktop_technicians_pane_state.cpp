/*
 * Turns the performance state's technician summaries into display-ready tiles and rows, so QML has
 * nothing left to calculate. Setting a performance wires its figuresChanged to rebuild, which
 * makes a single pass over the summaries and replaces the lists and the empty text together. With
 * no performance set, the same pass runs over an empty list and still yields four tiles, with zero
 * counts and no rows.
 */
#include "settings/directories/desktop_technicians_pane_state.h"

#include "core/workshop_controller.h"

#include <QtGui/QColor>

#include <cmath>

namespace {

const QColor kTechnicians(0x0E, 0xA5, 0xE9);
const QColor kReceived(0x10, 0xB9, 0x81);
const QColor kActive(0xF5, 0x9E, 0x0B);

} // namespace

DesktopTechniciansPaneState::DesktopTechniciansPaneState(QObject* parent) : QObject(parent)
{
    rebuild();
}

void DesktopTechniciansPaneState::setPerformance(TechniciansPerformanceState* performance)
{
    if (performance == m_performance)
        return;
    // Without this, the replaced performance would go on triggering rebuilds here.
    if (m_performance)
        m_performance->disconnect(this);
    m_performance = performance;
    if (performance) {
        connect(performance, &TechniciansPerformanceState::figuresChanged, this, &DesktopTechniciansPaneState::rebuild);
    }
    // Announced before the rebuild: a handler of this signal still reads the old tiles and rows,
    // and listsChanged follows with the new ones.
    Q_EMIT performanceChanged();
    rebuild();
}

void DesktopTechniciansPaneState::rebuild()
{
    WorkshopController* w = m_performance ? m_performance->workshop() : nullptr;
    // Without a workshop there is no language to ask for, so the English text stands in; amounts
    // likewise fall back to plain two decimals, 12.5 giving "12.50".
    const auto tr = [w](const char16_t* ar, const char* en) {
        const QString english = QString::fromLatin1(en);
        return w ? w->tr(QString::fromUtf16(ar), english) : english;
    };
    const auto money = [w](double amount) { return w ? w->regional()->formatMoney(amount) : QString::number(amount, 'f', 2); };

    // Static, so that the reference below has a lasting empty list to bind to when no performance
    // is set.
    static const std::vector<TechnicianPerformanceSummary> kNone;
    const std::vector<TechnicianPerformanceSummary>& all = m_performance ? m_performance->summaries() : kNone;
    qint64 received = 0;
    qint64 active = 0;
    // Summed in cents: the summaries' profits are rounded to the cent, their double sum is not.
    qint64 profitCents = 0;
    QVariantList rows;
    rows.reserve(qsizetype(all.size()));
    const QString receivedLabel = tr(u"استلم", "Received");
    const QString noPhone = tr(u"بدون رقم هاتف", "No phone number");
    for (const TechnicianPerformanceSummary& s : all) {
        received += qint64(s.technicianDevices.size());
        active += s.activeCount;
        // Rounded, not truncated: 0.29 * 100.0 comes out just under 29 as a double, and a plain
        // cast would lose a cent.
        profitCents += std::llround(s.deliveredProfit * 100.0);
        // A phone of spaces alone counts as missing and gets the "No phone number" text.
        const QString phone = s.profile.phone.trimmed();
        rows.append(QVariantMap{
            {QStringLiteral("name"), s.profile.name},
            {QStringLiteral("phoneText"), phone.isEmpty() ? noPhone : phone},
            {QStringLiteral("receivedText"), receivedLabel + QStringLiteral(": ") + QString::number(s.technicianDevices.size())},
            {QStringLiteral("profitText"), money(s.deliveredProfit)},
            {QStringLiteral("profitColor"), technicianProfitColor(s.deliveredProfit)},
        });
    }
    const double profit = double(profitCents) / 100.0;
    m_tiles = {
        technicianTile(QStringLiteral("users"), tr(u"الفنيون", "Technicians"), QString::number(all.size()), kTechnicians),
        technicianTile(QStringLiteral("smartphone"), tr(u"أجهزة مستلمة", "Received devices"), QString::number(received), kReceived),
        technicianTile(QStringLiteral("wrench"), tr(u"قيد العمل", "Active"), QString::number(active), kActive),
        technicianTile(QStringLiteral("trending-up"), tr(u"ربح مسلّم", "Delivered profit"), money(profit), technicianProfitColor(profit)),
    };
    // Tiles, rows and empty text are all in place before the one signal, so a reader never meets
    // tiles from one pass beside rows from another.
    m_rows = std::move(rows);
    m_emptyText = tr(u"لا يوجد فنيون محفوظون بعد", "No saved technicians yet");
    Q_EMIT listsChanged();
}
