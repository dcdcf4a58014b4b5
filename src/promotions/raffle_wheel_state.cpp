/*
 * Turns one raffle campaign into ready-made texts, labels and flags for a wheel page. Setting the
 * operations or the campaign id, a reload of the raffles, a change of the drawing state and a
 * locale change all lead to rebuild(), which works the values out again and emits changed() once.
 * Logo and name changes take the shorter path through refreshLogo(). pickWinners() only asks the
 * operations to start; the outcome comes back through their signals and another rebuild().
 */
#include "promotions/raffle_wheel_state.h"

#include "core/app_info.h"
#include "core/held_operations.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/picture_address.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <cmath>

RaffleWheelState::RaffleWheelState(QObject* parent) : QObject(parent) {}

void RaffleWheelState::setOperations(PromotionOperations* operations)
{
    // A false result means there is nothing to hook up or announce, so the connections below are
    // not made a second time.
    if (!holdOperations(*this, m_operations, operations, [](PromotionOperations& o) { return &o.raffles(); }))
        return;
    if (m_operations) {
        connect(&m_operations->raffles(), &RaffleOperations::rafflesChanged, this, &RaffleWheelState::rebuild);
        // The drawing state has its own signal because isDrawing and canDraw depend on it even
        // when the raffles stay the same.
        connect(&m_operations->raffles(), &RaffleOperations::raffleDrawingChanged, this, &RaffleWheelState::rebuild);
        // Money and translated texts are stored as finished strings, so a new locale shows only
        // after they are built again.
        connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this, &RaffleWheelState::rebuild);
        // The hub shows the workshop's logo, or its name's initial without one.
        for (auto signal : {&IdentitySettingsGroup::workshopLogoPathChanged,
                            &IdentitySettingsGroup::workshopNameChanged})
            connect(&m_operations->workshop().settings().identity(), signal, this, &RaffleWheelState::refreshLogo);
    }
    Q_EMIT operationsChanged();
    // This also runs with null operations, where it empties the labels and winners and turns the
    // flags off.
    rebuild();
}

void RaffleWheelState::setCampaignId(double id)
{
    if (m_campaignId == id)
        return;
    m_campaignId = id;
    // No emit is needed here: rebuild() ends in changed() on each of its paths, and that is also
    // the notify signal of campaignId.
    rebuild();
}

bool RaffleWheelState::pickWinners()
{
    // The order matters: the null test guards the call, and spinRaffleWheel() has a side effect,
    // so it is reached only when the last rebuild() allowed a draw. It may still refuse.
    if (!m_operations || !m_canDraw || !m_operations->raffles().spinRaffleWheel(m_campaignId))
        return false;
    // Emitted only after the operations accepted the spin, so the page does not turn the wheel for
    // a refused one.
    Q_EMIT spinStarted(RaffleOperations::kRaffleSpinMs);
    return true;
}

void RaffleWheelState::readLogo()
{
    // Callers must have checked m_operations; it is dereferenced here without a test.
    const WorkshopController& w = m_operations->workshop();
    const QString logo = w.settings().identity().workshopLogoPath().trimmed();
    // A path that is not local, or whose file is gone, gives an empty source, which leaves the
    // initial to be shown.
    m_logoSource = isLocalPicturePath(logo) && QFileInfo::exists(logo) ? QUrl::fromLocalFile(logo).toString() : QString();
    const QString name = w.settings().identity().workshopName().trimmed();
    m_logoInitial = name.isEmpty() ? AppInfo::productName().left(1).toUpper() : name.left(1).toUpper();
}

void RaffleWheelState::refreshLogo()
{
    if (!m_operations)
        return;
    // The old values are kept for comparison because changed() makes the page read nearly all
    // properties again. Without a logo, renaming "Delta" to "Dune" keeps the initial "D" and emits
    // nothing.
    const QString source = m_logoSource;
    const QString initial = m_logoInitial;
    readLogo();
    if (source != m_logoSource || initial != m_logoInitial)
        Q_EMIT changed();
}

double RaffleWheelState::restTurnsPointingAt(int index, int count)
{
    // Keeps the division below away from a zero count and gives an out-of-range index the neutral
    // angle 0.
    if (count < 1 || index < 0 || index >= count)
        return 0;
    // Segment i spans [i, i + 1) / count of a turn clockwise from the top; turning the disc by
    // minus its middle brings that middle to the pointer.
    const double turns = 1.0 - (index + 0.5) / count;
    // The result lies in [0, 1). With 4 segments, index 0 gives 1 - 0.5 / 4 = 0.875 and index 3
    // gives 1 - 3.5 / 4 = 0.125.
    return turns - std::floor(turns);
}

void RaffleWheelState::rebuild()
{
    const PromotionOperations* ops = m_operations;
    // An id of 0 or below stands for no campaign and skips the lookup. Null therefore covers
    // missing operations, an unset id and an unknown id alike.
    const RaffleCampaignModel* campaign = ops && m_campaignId > 0 ? ops->raffles().raffleCampaignById(qint64(m_campaignId)) : nullptr;
    m_found = campaign != nullptr;
    // Emptied before the early returns, so a lost campaign leaves no old segments, winners or
    // enabled button behind.
    m_labels.clear();
    m_winners.clear();
    m_canDraw = false;
    m_isDrawing = ops && ops->raffles().isDrawingRaffle(qint64(m_campaignId));
    if (!ops) {
        Q_EMIT changed();
        return;
    }
    const WorkshopController& w = ops->workshop();
    // Read before the campaign test, so the hub is filled even when the campaign is not found.
    readLogo();
    if (!campaign) {
        m_title = ops->tr(QStringLiteral("الجوائز"), QStringLiteral("Prizes"));
        m_prize.clear();
        m_countLine.clear();
        m_emptyText = ops->tr(QStringLiteral("لم يتم العثور على السحب"), QStringLiteral("Prize draw not found"));
        m_buttonText.clear();
        Q_EMIT changed();
        return;
    }
    const std::vector<RaffleParticipant>& participants = ops->raffles().raffleParticipantsFor(*campaign);
    // Grows in step with m_labels, so an index found in one is valid in the other. Participants
    // with a blank name get no segment and enter neither list.
    QStringList labelPhones;
    for (const RaffleParticipant& p : participants) {
        const QString label = p.customerName.trimmed();
        if (!label.isEmpty()) {
            m_labels << label;
            labelPhones << p.customerPhone.trimmed();
        }
    }
    // A drawn wheel rests on its first winner, found by phone (names may repeat), else by name;
    // one who is no longer a participant leaves the campaign's own angle.
    m_restTurns = m_campaignId * 0.03;
    const std::vector<RaffleWinnerModel> winners = campaign->winners();
    if (campaign->isDrawn() && !winners.empty() && !m_labels.isEmpty()) {
        const RaffleWinnerModel& first = winners.front();
        // An empty phone is not searched for, as it would match the first participant who has none
        // either and point at the wrong person.
        qsizetype at = first.customerPhone.trimmed().isEmpty() ? -1 : labelPhones.indexOf(first.customerPhone.trimmed());
        if (at < 0)
            at = m_labels.indexOf(first.customerName.trimmed());
        // The count is that of the labels, not of the participants, since only labels have
        // segments. A winner at index 2 of 8 gives 1 - 2.5 / 8 = 0.6875 turns.
        if (at >= 0)
            m_restTurns = restTurnsPointingAt(int(at), int(m_labels.size()));
    }
    m_title = campaign->displayTitle();
    m_prize = campaign->prizeName.trimmed();
    m_countLine = ops->tr(QStringLiteral("%1 عميل مؤهل • %2 فائز"), QStringLiteral("%1 eligible • %2 winners"))
                      .arg(participants.size())
                      .arg(campaign->winnersCount);
    int position = 0;
    for (const RaffleWinnerModel& winner : winners) {
        // U+2066 and U+2069 isolate the phone as left-to-right text; without them its digits and
        // signs could be reordered inside an Arabic line.
        const QString detail = QChar(0x2066) + winner.customerPhone + QChar(0x2069) + QStringLiteral(" • ")
                               + ops->tr(QStringLiteral("المعاملات"), QStringLiteral("Transactions")) + QStringLiteral(": ")
                               + QString::number(winner.maintenanceVisits + winner.purchaseVisits) + QStringLiteral(" • ")
                               + w.regional()->formatMoney(winner.maintenanceAmount + winner.purchaseAmount);
        m_winners << QVariantMap{{QStringLiteral("position"), ++position},
                                 {QStringLiteral("name"), winner.customerName},
                                 {QStringLiteral("detail"), detail}};
    }
    // Chosen by the participants alone, so it is set even when there are winners to list.
    m_emptyText = participants.empty()
                      ? ops->tr(QStringLiteral("لا يوجد عملاء مؤهلون لهذه الشروط."), QStringLiteral("No eligible customers for these conditions."))
                      : ops->tr(QStringLiteral("اضغط اختيار الفائز لتدوير العجلة."), QStringLiteral("Tap pick winner to start the wheel."));
    // Read once, so that the button's text and canDraw judge the period at the same moment.
    const qint64 now = Clock::instance().nowMs();
    // Tested before the end of the period, because a drawn campaign has usually ended too and
    // would otherwise offer the pick again.
    if (campaign->isDrawn())
        m_buttonText = ops->tr(QStringLiteral("تم اختيار الفائزين"), QStringLiteral("Winners picked"));
    else if (campaign->isEnded(now))
        m_buttonText = ops->tr(QStringLiteral("اختيار الفائز"), QStringLiteral("Pick winner"));
    else
        m_buttonText = ops->tr(QStringLiteral("لم تنته الفترة"), QStringLiteral("Period not ended"));
    // Stricter than the button's text: "Pick winner" also appears while a spin runs or when nobody
    // is eligible, with canDraw false.
    m_canDraw = !m_isDrawing && !campaign->isDrawn() && !participants.empty() && campaign->isEnded(now);
    Q_EMIT changed();
}
