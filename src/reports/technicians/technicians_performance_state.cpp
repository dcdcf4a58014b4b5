/*
 * Turns the technicians' summaries into the tiles, cards and details sheet that the interface
 * shows. A change of data only marks the cached summaries stale and signals; the next getter that
 * needs them regroups the tickets through summaries(). The open sheet keeps its own summary, which
 * invalidate() replaces after each change so that it matches the index again. Card positions are
 * indexes into the summaries, and openDetails, editTechnician and deleteTechnician take that same
 * index. Editing and deleting are passed on to actions registered in the shell.
 */
#include "reports/technicians/technicians_performance_state.h"

#include "core/workshop_controller.h"
#include "modularity/shell_registry.h"
#include "platform/clock.h"
#include "reports/rules/profit_ledger.h"
#include "tickets/rules/ticket_rules.h"

#include <QtGui/QColor>

#include <algorithm>
#include <cmath>

namespace {

// The colours carry meaning across tiles, pills and badges: kActive also marks money still owed,
// kPaid the number of technicians, and kLossRed overdue tickets as well as losses.
const QColor kProfitGreen(0x16, 0xA3, 0x4A);
const QColor kLossRed(0xEF, 0x44, 0x44);
const QColor kReceived(0x10, 0xB9, 0x81);
const QColor kActive(0xF5, 0x9E, 0x0B);
const QColor kPaid(0x0E, 0xA5, 0xE9);
const QColor kParts(0x8B, 0x5C, 0xF6);

// These are the tables behind the three lists that summaries() passes to the index. A further list
// used there needs its table here too, or its reload would leave old figures on show.
bool readsTable(const QString& table)
{
    return table == QLatin1String("devices") || table == QLatin1String("device_payments")
           || table == QLatin1String("inventory_damages");
}

} // namespace

QColor technicianProfitColor(double amount)
{
    // An amount of exactly 0 counts as profit and is green.
    return amount >= 0 ? kProfitGreen : kLossRed;
}

// Tiles and pills share these four keys, so whatever displays them can treat them alike.
QVariantMap technicianTile(const QString& icon, const QString& label, const QString& value, const QColor& color)
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value},
            {QStringLiteral("color"), color}};
}

TechniciansPerformanceState::TechniciansPerformanceState(QObject* parent) : PageState(parent) {}

void TechniciansPerformanceState::setWorkshop(WorkshopController* workshop)
{
    // Setting the same workshop again must not connect its signals a second time.
    if (workshop == m_workshop)
        return;
    // The settings signals come from other objects than the workshop, so disconnecting the
    // workshop alone would leave them connected.
    if (m_workshop) {
        m_workshop->disconnect(this);
        m_workshop->settings().disconnectReceiver(this);
    }
    m_workshop = workshop;
    watchTables(workshop);
    if (workshop) {
        // The technician directory is a setting, not one of the tables tested in readsTable, so
        // its changes need a signal of their own.
        connect(&workshop->settings().support(), &SupportSettingsGroup::technicianDirectoryChanged, this,
                &TechniciansPerformanceState::invalidate);
        connect(workshop, &WorkshopController::numberDateLocaleChanged, this, &TechniciansPerformanceState::retranslate);
    }
    Q_EMIT workshopChanged();
    // This comes after m_workshop is set, because with an open sheet it reads the summaries at
    // once, and they must come from the new workshop.
    invalidate();
}

void TechniciansPerformanceState::rebuildAfter(const QStringList& reloaded)
{
    // One matching table is enough; a reload of other tables only leaves the cached summaries in
    // use.
    if (std::any_of(reloaded.begin(), reloaded.end(), readsTable))
        invalidate();
}

void TechniciansPerformanceState::retranslate()
{
    // The summaries hold numbers, not text, so they stay valid: the signals only make the getters
    // format and translate them again.
    Q_EMIT figuresChanged();
    Q_EMIT sheetChanged();
}

void TechniciansPerformanceState::invalidate()
{
    // The flag is set before the signal, since a receiver may call a getter right away and would
    // otherwise be given the old summaries.
    m_dirty = true;
    Q_EMIT figuresChanged();
    // An open sheet reads its tickets from the lists just reloaded: it takes the technician's
    // new summary, or closes when the technician has gone.
    if (m_sheet) {
        // The key is taken before the reset, which destroys the profile it is read from. The
        // technician is found again by key because a position in the list may have shifted.
        const QString key = technicianKey(m_sheet->profile.name);
        m_sheet.reset();
        for (const TechnicianPerformanceSummary& s : summaries())
            if (technicianKey(s.profile.name) == key) {
                m_sheet = s;
                break;
            }
        // Sent whether or not the technician was found, so a sheet that has closed is noticed too.
        Q_EMIT sheetChanged();
    }
}

const std::vector<TechnicianPerformanceSummary>& TechniciansPerformanceState::summaries() const
{
    if (m_dirty) {
        // Without a workshop the empty list counts as up to date, until setWorkshop invalidates
        // it.
        m_dirty = false;
        m_summaries.clear();
        if (!m_workshop)
            return m_summaries;
        const WorkshopController& w = *m_workshop;
        // The index reads these tickets in place, so a reload of them must be followed by
        // invalidate() before the summaries or the sheet are read again. The rebuild must also
        // come before m_index.summaries below, which only looks up the groups.
        m_index.rebuild(w.lists().tickets().devices(), w.lists().tickets().devicePayments(), w.lists().stock().inventoryDamages());
        const auto normalize = [&w](const QString& phone) { return w.regional()->normalizePhoneNumber(phone); };
        const std::vector<TechnicianProfile> known =
            knownTechnicianProfiles(technicianProfilesFromVariant(w.settings().support().technicianDirectory()), w.lists().tickets().devices(), normalize);
        // The overdue counts are those of this moment and stay cached with the rest until the next
        // invalidate().
        m_summaries = m_index.summaries(known, Clock::instance().nowMs());
    }
    return m_summaries;
}

QString TechniciansPerformanceState::money(double amount) const
{
    // Without a workshop there is no regional format, so 12.5 is written as 12.50.
    return m_workshop ? m_workshop->regional()->formatMoney(amount) : QString::number(amount, 'f', 2);
}

QVariantList TechniciansPerformanceState::overviewTiles() const
{
    const std::vector<TechnicianPerformanceSummary>& all = summaries();
    qint64 received = 0;
    qint64 active = 0;
    qint64 overdue = 0;
    // Profits are added in cents to avoid drift: 0.10 and 0.20 add up as 10 and 20 to 30 cents,
    // while adding the doubles gives slightly more than 0.3.
    qint64 profitCents = 0;
    for (const TechnicianPerformanceSummary& s : all) {
        received += qint64(s.technicianDevices.size());
        active += s.activeCount;
        overdue += s.overdueCount;
        profitCents += moneyCents(s.deliveredProfit);
    }
    const double profit = centsToMoney(profitCents);
    QVariantList out{
        technicianTile(QStringLiteral("users"), tr(QStringLiteral("الفنيون"), QStringLiteral("Technicians")), QString::number(all.size()), kPaid),
        technicianTile(QStringLiteral("smartphone"), tr(QStringLiteral("الأجهزة المستلمة"), QStringLiteral("Received devices")),
             QString::number(received), kReceived),
        technicianTile(QStringLiteral("wrench"), tr(QStringLiteral("نشط"), QStringLiteral("Active")), QString::number(active), kActive),
        technicianTile(QStringLiteral("trending-up"), tr(QStringLiteral("ربح المسلّم"), QStringLiteral("Delivered profit")), money(profit),
             technicianProfitColor(profit)),
    };
    // The overdue tile appears only when there is something to warn of, so the list has four or
    // five entries; the cards treat their overdue pill the same way.
    if (overdue > 0)
        out << technicianTile(QStringLiteral("clock"), tr(QStringLiteral("متأخر"), QStringLiteral("Overdue")), QString::number(overdue), kLossRed);
    return out;
}

QVariantList TechniciansPerformanceState::cards() const
{
    QVariantList out;
    for (const TechnicianPerformanceSummary& s : summaries()) {
        QVariantList pills{
            technicianTile(QStringLiteral("smartphone"), tr(QStringLiteral("مستلم"), QStringLiteral("Received")),
                 QString::number(s.technicianDevices.size()), kReceived),
            technicianTile(QStringLiteral("badge-check"), tr(QStringLiteral("مُسلّم"), QStringLiteral("Delivered")),
                 QString::number(s.deliveredCount), kProfitGreen),
            technicianTile(QStringLiteral("wrench"), tr(QStringLiteral("نشط"), QStringLiteral("Active")), QString::number(s.activeCount), kActive),
        };
        if (s.overdueCount > 0)
            pills << technicianTile(QStringLiteral("clock"), tr(QStringLiteral("متأخر"), QStringLiteral("Overdue")),
                          QString::number(s.overdueCount), kLossRed);
        // The rate stays a fraction from 0 to 1, while rateText is rounded to whole percent: 2
        // delivered of 3 give about 0.667 and "67%".
        const double rate = std::clamp(s.completionRate(), 0.0, 1.0);
        // Trimming first makes a phone of spaces only show the placeholder text.
        const QString phone = s.profile.phone.trimmed();
        out << QVariantMap{
            {QStringLiteral("name"), s.profile.name},
            {QStringLiteral("phoneText"), phone.isEmpty() ? tr(QStringLiteral("لا يوجد رقم هاتف"), QStringLiteral("No phone number")) : phone},
            {QStringLiteral("pills"), pills},
            {QStringLiteral("profitText"), money(s.deliveredProfit)},
            {QStringLiteral("profitColor"), technicianProfitColor(s.deliveredProfit)},
            {QStringLiteral("paidText"), money(s.paidTotal)},
            {QStringLiteral("rateText"), QString::number(std::lround(std::clamp(s.completionRate() * 100, 0.0, 100.0))) + QLatin1Char('%')},
            {QStringLiteral("rate"), rate},
        };
    }
    return out;
}

bool TechniciansPerformanceState::openDetails(int index)
{
    const std::vector<TechnicianPerformanceSummary>& all = summaries();
    // An index outside the current list changes nothing, and a sheet already open stays open.
    if (index < 0 || size_t(index) >= all.size())
        return false;
    // The sheet takes a copy, so clearing m_summaries later does not pull its figures away.
    m_sheet = all[size_t(index)];
    Q_EMIT sheetChanged();
    return true;
}

void TechniciansPerformanceState::closeDetails()
{
    // Closing a sheet that is not open sends no signal.
    if (!m_sheet)
        return;
    m_sheet.reset();
    Q_EMIT sheetChanged();
}

QVariantList TechniciansPerformanceState::sheetTiles() const
{
    if (!m_sheet)
        return {};
    const TechnicianPerformanceSummary& s = *m_sheet;
    // The sheet has a fixed set of tiles: unlike in the overview, the overdue tile is shown at 0
    // too.
    return {
        technicianTile(QStringLiteral("smartphone"), tr(QStringLiteral("مستلم"), QStringLiteral("Received")), QString::number(s.technicianDevices.size()), kReceived),
        technicianTile(QStringLiteral("badge-check"), tr(QStringLiteral("مُسلّم"), QStringLiteral("Delivered")), QString::number(s.deliveredCount), kProfitGreen),
        technicianTile(QStringLiteral("trending-up"), tr(QStringLiteral("صافي الربح"), QStringLiteral("Net profit")), money(s.deliveredProfit), technicianProfitColor(s.deliveredProfit)),
        technicianTile(QStringLiteral("wallet"), tr(QStringLiteral("المدفوع"), QStringLiteral("Paid")), money(s.paidTotal), kPaid),
        technicianTile(QStringLiteral("hand-coins"), tr(QStringLiteral("المتبقي"), QStringLiteral("Remaining")), money(s.remainingTotal), kActive),
        technicianTile(QStringLiteral("package"), tr(QStringLiteral("تكلفة القطع"), QStringLiteral("Parts cost")), money(s.partsCostTotal), kParts),
        technicianTile(QStringLiteral("wrench"), tr(QStringLiteral("نشط"), QStringLiteral("Active")), QString::number(s.activeCount), kActive),
        technicianTile(QStringLiteral("clock"), tr(QStringLiteral("متأخر"), QStringLiteral("Overdue")), QString::number(s.overdueCount), kLossRed),
    };
}

QVariantList TechniciansPerformanceState::sheetDevices() const
{
    QVariantList out;
    if (!m_sheet || !m_workshop)
        return out;
    // The tickets are listed latest update first, so the limit keeps the most recent ones; the
    // sheet's tiles still count them all.
    for (size_t i = 0; i < m_sheet->technicianDevices.size() && i < size_t(kSheetDevices); ++i) {
        const DeviceModel& d = m_sheet->technicianDevices[i];
        // Payments come from the index and the ticket from the sheet, so both must stem from the
        // same rebuild; invalidate() sees to that by renewing the sheet.
        const RecordSpan<DevicePaymentModel> payments = m_index.paymentsOf(d.id);
        QVariantList badges;
        badges << QVariantMap{{QStringLiteral("text"), money(totalPaidForDevice(d, payments))}, {QStringLiteral("color"), kReceived}};
        // Only a delivered ticket shows a net profit, in red when it is a loss.
        if (d.hasStatus(DeviceStatus::Delivered)) {
            const double net = deviceNetProfit(d, payments, m_index.damagesOf(d.id));
            badges << QVariantMap{{QStringLiteral("text"), money(net)}, {QStringLiteral("color"), technicianProfitColor(net)}};
        }
        const double remaining = remainingForDevice(d, payments);
        // The small margin hides rounding remains: 0.8 less payments of 0.7 and 0.1 can leave
        // about 1e-16 in doubles, which would show as a remaining amount of zero.
        if (remaining > 0.001)
            badges << QVariantMap{{QStringLiteral("text"), tr(QStringLiteral("المتبقي"), QStringLiteral("Remaining")) + QStringLiteral(": ") + money(remaining)},
                                  {QStringLiteral("color"), kActive}};
        const TextPair status = deviceStatusLabel(d.status);
        // The id travels as a double, which is exact for whole numbers up to 2^53; a ticket
        // without an id is given 0.
        out << QVariantMap{
            {QStringLiteral("deviceId"), double(d.id.value_or(0))},
            {QStringLiteral("title"), d.ticketId + QStringLiteral(" • ") + d.customerName},
            {QStringLiteral("subtitle"), d.deviceModel + QStringLiteral(" • ") + d.issue},
            {QStringLiteral("statusText"), tr(status.ar, status.en)},
            {QStringLiteral("statusColor"), QColor(deviceStatusColor(d.status))},
            {QStringLiteral("badges"), badges},
        };
    }
    return out;
}

void TechniciansPerformanceState::showNotAvailable() const
{
    if (!m_workshop)
        return;
    m_workshop->showSnack(tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                          tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                             QStringLiteral("This feature is not available in this version yet")),
                          false);
}

void TechniciansPerformanceState::editTechnician(int index)
{
    const std::vector<TechnicianPerformanceSummary>& all = summaries();
    if (!m_workshop || index < 0 || size_t(index) >= all.size())
        return;
    const ShellRegistry& shell = ShellRegistry::instance();
    // The handler is looked up first, so that a missing feature leads to a notice instead of a
    // failed run.
    if (!shell.contains(ShellKey::handler(ShellAction::EditTechnicianProfile))) {
        showNotAvailable();
        return;
    }
    // A standard exception from the action is logged and ends here, so it does not pass through to
    // the caller.
    try {
        // This refers into m_summaries, which may be rebuilt if the action changes the directory.
        // Name and phone are put into the arguments before the action runs; the profile must not
        // be read after it.
        const TechnicianProfile& profile = all[size_t(index)].profile;
        shell.run(ShellAction::withArguments(ShellAction::EditTechnicianProfile, {profile.name, profile.phone}));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Technician edit error:" << e.what();
    }
}

void TechniciansPerformanceState::deleteTechnician(int index)
{
    const std::vector<TechnicianPerformanceSummary>& all = summaries();
    // The index must be checked against the current summaries, since a position from an older list
    // could name another technician.
    if (!m_workshop || index < 0 || size_t(index) >= all.size())
        return;
    const ShellRegistry& shell = ShellRegistry::instance();
    if (!shell.contains(ShellKey::handler(ShellAction::DeleteTechnicianProfile))) {
        showNotAvailable();
        return;
    }
    try {
        // As with editing, the reference is used only to build the arguments. Nothing is taken out
        // of m_summaries here: the list follows once the directory or a watched table reports a
        // change.
        const TechnicianProfile& profile = all[size_t(index)].profile;
        shell.run(ShellAction::withArguments(ShellAction::DeleteTechnicianProfile, {profile.name, profile.phone}));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Technician delete error:" << e.what();
    }
}
