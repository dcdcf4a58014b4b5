/*
 * Turns the sending service's queue figures into finished texts, colors and icon names for a
 * status display. All of it happens in `rebuild`, which computes the whole set afresh and then
 * sends a single change signal. It runs when the figures or the app language change, when the
 * operations are set, and on a periodic timer, because the remaining pause time moves with the
 * clock even while the figures stand still. Until `setOperations` supplies a source, `rebuild`
 * returns at once.
 */
#include "whatsapp/whatsapp_sending_overview_state.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "whatsapp/whatsapp_display.h"
#include "whatsapp/whatsapp_operations.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <algorithm>

namespace {

using namespace WhatsappColors;

// The first risk score shown in red: 69 is still purple, 70 is red.
constexpr int kHighRisk = 70;
// Share of the daily limit from which the usage turns amber: 180 of 200 does, 179 does not.
constexpr double kNearLimit = 0.9;
const QString kDash = QStringLiteral("—");

} // namespace

QString whatsappPauseRemainingText(const WorkshopController& w, qint64 nowMs, qint64 pausedUntilMs)
{
    // Whole seconds, cut toward zero, then minutes rounded up: 30 s left still reads 1 min.
    const qint64 seconds = (pausedUntilMs - nowMs) / 1000;
    // Adding 59 before the division rounds up: 61 s gives 120 / 60 = 2 min. The lower bound of 1
    // covers less than a second left, or an end already past, so the text never reads 0 min.
    const qint64 minutes = std::max<qint64>(1, (seconds + 59) / 60);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    // 59 minutes read "59 min", 60 read "1h 0m" and 90 read "1h 30m".
    if (hours == 0)
        return w.tr(QStringLiteral("%1 دقيقة"), QStringLiteral("%1 min")).arg(minutes);
    return w.tr(QStringLiteral("%1س %2د"), QStringLiteral("%1h %2m")).arg(hours).arg(rest);
}

QString whatsappClockText(qint64 ms)
{
    // The locale is fixed, so digits and AM/PM look the same in both app languages. The time is
    // local and carries no date: 15:05 reads "03:05 PM" whichever day it falls on.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(QDateTime::fromMSecsSinceEpoch(ms).time(), QStringLiteral("hh:mm AP"));
}

WhatsappSendingOverviewState::WhatsappSendingOverviewState(QObject* parent) : QObject(parent)
{
    // Ticks begin at construction, possibly before there are operations; `rebuild` ignores those.
    m_timer = TimerFactory::instance().create(TimerFactory::Kind::Periodic, [this] { rebuild(); });
    m_timer->start(kRebuildIntervalMs);
}

WhatsappSendingOverviewState::~WhatsappSendingOverviewState() = default;

void WhatsappSendingOverviewState::setOperations(WhatsappOperations* operations)
{
    if (operations == m_operations)
        return;
    // The old connections are dropped by their handles, otherwise the previous operations would go
    // on triggering rebuilds. On the first call the handles are still empty and disconnecting them
    // does nothing.
    disconnect(m_figures);
    disconnect(m_language);
    m_operations = operations;
    if (m_operations) {
        m_figures = connect(m_operations, &WhatsappOperations::managedSessionChanged, this,
                            &WhatsappSendingOverviewState::rebuild);
        m_language = connect(&m_operations->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                             &WhatsappSendingOverviewState::rebuild);
    }
    // Sent before the rebuild, so a handler of this signal still reads the earlier texts; the new
    // ones are announced by `changed`.
    Q_EMIT operationsChanged();
    rebuild();
}

double WhatsappSendingOverviewState::counterWidth(double available)
{
    // From 500 up, four counters share a row with 24 taken off for the gaps: 500 gives 119 each.
    // Below that two share a row with 8 taken off: 408 gives 200 each.
    return available >= 500 ? (available - 24) / 4 : (available - 8) / 2;
}

void WhatsappSendingOverviewState::rebuild()
{
    if (!m_operations)
        return;
    const WorkshopController& w = m_operations->workshop();
    const WhatsappOperations::ManagedSession& m = m_operations->managedSession();
    // Read once, so that the paused flag and the remaining time of one pass agree.
    const qint64 now = Clock::instance().nowMs();
    // Hides `QObject::tr` within this method: the texts come as Arabic and English pairs and
    // follow the workshop's language, not Qt's translation files.
    const auto tr = [&w](const char16_t* ar, const char16_t* en) {
        return w.tr(QString::fromUtf16(ar), QString::fromUtf16(en));
    };
    const auto ltr = [&w](const QString& text) { return whatsappDisplayIsolate(w, text); };

    // The limit is 0 until a reply gives one, so a value below 1 means unknown, not that nothing
    // may be sent. Testing it here also keeps the division below from dividing by zero.
    const bool noLimit = m.dailyMessageLimit < 1;
    // More sent than allowed is cut off: 205 of 200 leaves 0 remaining and a ratio of 1.0.
    const int remaining = noLimit ? 0 : std::max(m.dailyMessageLimit - m.messagesSentToday, 0);
    m_ratio = noLimit ? 0.0 : std::clamp(double(m.messagesSentToday) / double(m.dailyMessageLimit), 0.0, 1.0);
    // At the exact end time the pause is already over, and the default of 0 means not paused.
    m_paused = now < m.pausedUntilMs;
    m_reason = m.pauseReason.trimmed();
    // Without a stated reason the figures decide: any risk or failure gives the general pause,
    // none gives the protection after linking. "temporary_pause" has no branch of its own below
    // and takes the last one, as does a reason not known here.
    if (m_reason.isEmpty())
        m_reason = m.riskScore != 0 || m.failedMessagesCount != 0 ? QStringLiteral("temporary_pause")
                                                                  : QStringLiteral("new_link_protection");
    const bool protectionPeriod = m_reason == u"new_link_protection";

    const QString email = m_operations->cloudAccountEmail().trimmed();
    m_accountLine = email.isEmpty() ? QString()
                                    : tr(u"مرتبط بحساب Google: ", u"Linked to Google account: ") + ltr(email);
    if (!m_paused) {
        m_statusPill = tr(u"نشط", u"Active");
        m_statusColor = kGreen;
        m_statusTextColor = kGreenText;
    } else {
        // Only the protection after linking gets its own label; "reconnect_protection" has its own
        // title below but reads "Safety pause" here.
        m_statusPill = protectionPeriod ? tr(u"فترة حماية", u"Protection period") : tr(u"إيقاف أمان", u"Safety pause");
        m_statusColor = kAmber;
        m_statusTextColor = kAmberText;
    }

    // The title and text are chosen even when nothing is paused; only the remaining time and the
    // clock time are emptied then.
    if (m_reason == u"new_link_protection") {
        m_pauseTitle = tr(u"حماية بعد الربط", u"Protection after linking");
        m_pauseText = tr(u"واتساب متصل. انتظار قصير بعد أول ربط يحمي الرقم، ثم يبدأ الإرسال تلقائياً.",
                         u"WhatsApp is connected. A short wait after the first link protects the number, then sending starts automatically.");
    } else if (m_reason == u"reconnect_protection") {
        m_pauseTitle = tr(u"حماية بعد إعادة الاتصال", u"Protection after reconnecting");
        m_pauseText = tr(u"عاد الاتصال وسيُستأنف الإرسال تلقائياً بعد فترة الحماية.",
                         u"The connection is back and sending will resume automatically after the protection period.");
    } else if (m_reason == u"repeated_failures") {
        m_pauseTitle = tr(u"إيقاف أمان بعد فشل الإرسال", u"Safety pause after failed sends");
        m_pauseText = tr(u"فشلت بعض الرسائل عدة مرات، لذلك توقف الإرسال مؤقتاً لحماية الرقم وستتم إعادة المحاولة لاحقاً.",
                         u"Some messages failed repeatedly, so sending paused temporarily to protect the number and will retry later.");
    } else if (m_reason == u"risk_protection") {
        m_pauseTitle = tr(u"إيقاف أمان لحماية الرقم", u"Safety pause to protect the number");
        m_pauseText = tr(u"ارتفع مستوى الخطر، لذلك توقف الإرسال مؤقتاً لحماية الرقم من القيود.",
                         u"The risk level increased, so sending paused temporarily to protect the number from restrictions.");
    } else {
        m_pauseTitle = tr(u"الإرسال متوقف مؤقتاً", u"Sending is temporarily paused");
        m_pauseText = tr(u"سيُستأنف الإرسال تلقائياً عند انتهاء المدة المعروضة.",
                         u"Sending will resume automatically when the shown period ends.");
    }
    m_pauseRemaining = m_paused ? ltr(whatsappPauseRemainingText(w, now, m.pausedUntilMs)) : QString();
    m_pauseClock = m_paused ? ltr(whatsappClockText(m.pausedUntilMs)) : QString();

    m_usageText = noLimit ? kDash
                          : ltr(QString::number(m.messagesSentToday) + QStringLiteral(" / ")
                                     + QString::number(m.dailyMessageLimit));
    m_usageColor = m_ratio >= kNearLimit ? kAmber : kGreen;
    m_sentText = ltr(QString::number(m.messagesSentToday));
    m_remainingText = noLimit ? kDash : ltr(QString::number(remaining));
    m_riskText = ltr(QString::number(m.riskScore) + QLatin1Char('%'));
    m_riskColor = m.riskScore >= kHighRisk ? kRed : kPurple;
    m_failedText = ltr(QString::number(m.failedMessagesCount));
    m_failedColor = m.failedMessagesCount >= 1 ? kRed : kSlate;

    // Sending takes precedence over waiting, in the title as in the line below it.
    const bool sendingNow = m.sendingMessagesCount > 0;
    const bool waiting = m.queuedMessagesCount > 0;
    if (sendingNow) {
        m_queueIcon = QStringLiteral("send");
        m_queueColor = kGreen;
        m_queueTitle = tr(u"جارٍ إرسال %1 رسالة الآن", u"Sending %1 message(s) now").arg(m.sendingMessagesCount);
    } else if (waiting) {
        m_queueIcon = QStringLiteral("clock");
        m_queueColor = kAmber;
        m_queueTitle = tr(u"%1 رسالة بانتظار الإرسال", u"%1 message(s) waiting to send").arg(m.queuedMessagesCount);
    } else {
        m_queueIcon = QStringLiteral("inbox");
        m_queueColor = kSlate;
        m_queueTitle = tr(u"لا توجد رسائل قيد الإرسال", u"No messages are being sent");
    }
    const QString nextTime = m.nextQueuedMessageAtMs >= 1 ? whatsappClockText(m.nextQueuedMessageAtMs) : QString();
    // With 1 sending and 3 queued the line says 3 more are waiting. When nothing is being sent,
    // the pause is tested before the next time, so a paused queue shows no time for its next
    // message.
    if (sendingNow && m.queuedMessagesCount < 1)
        m_queueLine = tr(u"يتم إرسال الرسالة الحالية الآن.", u"The current message is being sent now.");
    else if (sendingNow)
        m_queueLine = tr(u"%1 رسالة أخرى بانتظار الإرسال في الطابور.", u"%1 more message(s) are waiting in the queue.")
                          .arg(m.queuedMessagesCount);
    else if (!waiting)
        m_queueLine = tr(u"ستظهر هنا الرسائل المجدولة وقيد الإرسال.", u"Scheduled and actively sending messages will appear here.");
    else if (m_paused)
        m_queueLine = tr(u"يبدأ الإرسال تلقائياً بعد فترة الحماية.", u"Sending starts automatically after the protection period.");
    else if (!nextTime.isEmpty())
        m_queueLine = tr(u"موعد الرسالة التالية: ", u"Next message time: ") + ltr(nextTime);
    else
        m_queueLine = tr(u"سيبدأ الإرسال تلقائياً بعد قليل.", u"Sending will start automatically shortly.");
    // The two counts are kept apart, so the badge adds them: 1 sending and 3 queued show 4.
    m_queueBadge = ltr(QString::number(m.sendingMessagesCount + m.queuedMessagesCount));

    // Four bullet lines, each glued from its pieces in the language of the moment.
    QString limits = tr(u"• الحد الحالي ", u"• The current limit is ");
    // The spaces at the edges of the pieces belong to the sentence. A limit of 200 gives "The
    // current limit is 200 messages per day and increases after warm-up."
    limits += noLimit ? tr(u"يظهر بعد الاتصال", u"shown after connection")
                      : ltr(QString::number(m.dailyMessageLimit)) + tr(u" رسالة يومياً", u" messages per day");
    limits += tr(u" ويزداد بعد فترة الإحماء.", u" and increases after warm-up.");
    limits += QLatin1Char('\n') + tr(u"• يتم تطبيق تأخير آمن", u"• A safe delay");
    // The range is left out while the minimum is below 1. With 20 and 45 the line reads "A safe
    // delay of 20–45 seconds is applied between messages."; without them, "A safe delay is applied
    // between messages."
    if (m.minimumDelaySeconds >= 1) {
        limits += tr(u" من ", u" of ") + ltr(QString::number(m.minimumDelaySeconds)) + tr(u" إلى ", u"–")
                  + ltr(QString::number(m.maximumDelaySeconds)) + tr(u" ثانية", u" seconds");
    }
    limits += tr(u" بين الرسائل.", u" is applied between messages.");
    limits += QLatin1Char('\n') + tr(u"• الروابط داخل الرسائل محظورة لحماية الرقم.", u"• Links in messages are blocked to protect the number.");
    limits += QLatin1Char('\n')
              + tr(u"• يتوقف الإرسال مؤقتاً إذا ارتفع الخطر أو تكرر الفشل.", u"• Sending pauses temporarily if risk or repeated failures rise.");
    m_limitsText = limits;
    // Sent last, so readers find the whole set updated together, and sent on every pass, even when
    // no text differs.
    Q_EMIT changed();
}
