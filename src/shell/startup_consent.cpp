#include "shell/startup_consent.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/clock.h"

StartupConsent::StartupConsent(QObject* parent) : QObject(parent) {}

void StartupConsent::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    m_workshop = workshop;
    Q_EMIT workshopChanged();
}

bool StartupConsent::storeTime(const QString& key, qint64 current, void (WorkshopController::*set)(const qint64&))
{
    if (!m_workshop)
        return false;
    if (current >= 1)
        return true;
    const qint64 now = Clock::instance().nowMs();
    try {
        // Written first: the gate moves on only once the answer is kept.
        m_workshop->db().saveSetting(key, QString::number(now));
    } catch (const std::exception& e) {
        qWarning() << "could not store" << key << ":" << e.what();
        m_workshop->showSnack(m_workshop->tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                              QString::fromUtf8(e.what()), true);
        return false;
    }
    (m_workshop->*set)(now);
    return true;
}

bool StartupConsent::acceptPrivacyPolicy()
{
    if (!m_workshop)
        return false;
    const bool wasAccepted = m_workshop->privacyPolicyAcceptedAtMs() >= 1;
    if (!storeTime(QStringLiteral("privacyPolicyAcceptedAtMs"), m_workshop->privacyPolicyAcceptedAtMs(),
                   &WorkshopController::setPrivacyPolicyAcceptedAtMs))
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
    return storeTime(QStringLiteral("startupHintShownAtMs"), m_workshop->startupHintShownAtMs(),
                     &WorkshopController::setStartupHintShownAtMs);
}
