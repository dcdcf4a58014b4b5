/*
 * Records the start-up answers as times in the workshop's settings. Both answers go through one
 * helper that keeps an earlier time and otherwise returns the result of the save, so true means a
 * time is on record.
 */
#include "shell/startup_consent.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"

StartupConsent::StartupConsent(QObject* parent) : QObject(parent) {}

void StartupConsent::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    m_workshop = workshop;
    Q_EMIT workshopChanged();
}

template <typename Field>
bool StartupConsent::storeTime(Field field, qint64 current)
{
    if (!m_workshop)
        return false;
    // A time from 1 up counts as answered and succeeds without a write; 0 or a negative one is
    // replaced by the current time.
    if (current >= 1)
        return true;
    // Written first: the gate moves on only once the answer is kept.
    return m_workshop->saveSetting(field, Clock::instance().nowMs(), {SettingSave::KeepDataVersion});
}

bool StartupConsent::acceptPrivacyPolicy()
{
    if (!m_workshop)
        return false;
    // Read before storing, because afterwards a first acceptance looks like a repeated one and the
    // message could not be limited to the first.
    const bool wasAccepted = m_workshop->settings().startup().privacyPolicyAcceptedAtMs() >= 1;
    if (!storeTime(Setting::privacyPolicyAcceptedAtMs, m_workshop->settings().startup().privacyPolicyAcceptedAtMs()))
        return false;
    if (!wasAccepted)
        m_workshop->showSnack(m_workshop->tr(QStringLiteral("تم"), QStringLiteral("Done")),
                              m_workshop->tr(QStringLiteral("تم قبول سياسة الخصوصية بنجاح"),
                                             QStringLiteral("Privacy policy accepted successfully")),
                              false);
    return true;
}

bool StartupConsent::markStartupHintSeen()
{
    if (!m_workshop)
        return false;
    return storeTime(Setting::startupHintShownAtMs, m_workshop->settings().startup().startupHintShownAtMs());
}
