/*
 * Runs the official-page prompt as a small state machine: maybeShow starts a delay, onDelayElapsed
 * checks the conditions again and asks for the dialog, and answer records the reply and closes it.
 * The stored time blocks the prompt across runs, while m_pending, m_showing and m_answered block
 * repeats within this one. An answer counts only while the prompt is showing.
 */
#include "shell/official_page_prompt.h"

#include "core/app_info.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/timer.h"

#include <QtGui/QDesktopServices>

QUrl OfficialPagePrompt::officialPageUrl()
{
    return QUrl(AppInfo::officialPageUrl().trimmed());
}

OfficialPagePrompt::OfficialPagePrompt(QObject* parent)
    : QObject(parent), m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

OfficialPagePrompt::~OfficialPagePrompt() = default;

void OfficialPagePrompt::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    m_workshop = workshop;
    Q_EMIT workshopChanged();
}

void OfficialPagePrompt::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    m_openUrl = std::move(opener);
}

void OfficialPagePrompt::maybeShow(QObject* context)
{
    if (!m_workshop || m_workshop->settings().startup().officialPagePromptShownAtMs() >= 1 || m_answered || m_pending || m_showing)
        return;
    m_pending = true;
    m_context = context;
    // The timer is created on first use and restarted by later calls.
    if (!m_delay)
        m_delay = m_workshop->timers().create(TimerFactory::Kind::SingleShot, [this] { onDelayElapsed(); });
    m_delay->start(kDelayMs);
}

void OfficialPagePrompt::onDelayElapsed()
{
    m_pending = false;
    // The conditions are tested a second time because they can change during the 420 ms: the
    // asking item may be destroyed, which clears m_context, or markSeen may have been called.
    if (!m_context || !m_workshop || m_workshop->settings().startup().officialPagePromptShownAtMs() >= 1 || m_answered || m_showing)
        return;
    setShowing(true);
    Q_EMIT showRequested();
}

void OfficialPagePrompt::answer(bool openPage)
{
    if (!m_showing)
        return;
    // Recorded before the page is opened, so a failure to open it does not bring the prompt back.
    markSeen();
    if (openPage)
        openOfficialPage();
    setShowing(false);
}

void OfficialPagePrompt::markSeen()
{
    if (!m_workshop || m_workshop->settings().startup().officialPagePromptShownAtMs() >= 1)
        return;
    // A refused write shows its error; the prompt stays answered for this run and the next
    // start asks again.
    m_answered = true;
    m_workshop->saveSetting(Setting::officialPagePromptShownAtMs, Clock::instance().nowMs(),
                            {SettingSave::KeepDataVersion});
}

void OfficialPagePrompt::openOfficialPage()
{
    const QUrl url = officialPageUrl();
    // Only web addresses reach the opener; another scheme or an invalid URL ends in the error
    // message.
    const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    if (!web) {
        m_workshop->showSnack(m_workshop->tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                              m_workshop->tr(QStringLiteral("رابط الصفحة الرسمية غير صالح"),
                                             QStringLiteral("Official page URL is invalid")),
                              true);
        return;
    }
    // An empty opener is reported like a failed one, since calling an empty std::function would
    // throw.
    if (!m_openUrl || !m_openUrl(url)) {
        m_workshop->showSnack(m_workshop->tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                              m_workshop->tr(QStringLiteral("تعذر فتح الصفحة الرسمية"),
                                             QStringLiteral("Could not open official page")),
                              true);
    }
}

void OfficialPagePrompt::setShowing(bool showing)
{
    if (showing == m_showing)
        return;
    m_showing = showing;
    Q_EMIT isShowingChanged();
}
