/*
 * Decides which view fills the window and announces it when it differs from the last one.
 * Attaching a controller subscribes to the watched values; each change recomputes the view from
 * scratch, so no step history is kept. The launch screen's release is a separate, one-time flag
 * that waits for the view to leave Splash.
 */
#include "shell/splash_gate_state.h"

#include "shell/shell_entries.h"

#include "core/workshop_controller.h"

GateView gateViewFor(bool isBootstrapped, qint64 privacyPolicyAcceptedAtMs, qint64 startupHintShownAtMs)
{
    // The first unmet condition wins: once bootstrapped, times 5 and 0 give Hint, but 0 and 5 give
    // Consent.
    if (!isBootstrapped)
        return GateView::Splash;
    if (privacyPolicyAcceptedAtMs <= 0)
        return GateView::Consent;
    if (startupHintShownAtMs <= 0)
        return GateView::Hint;
    return GateView::Shell;
}

SplashGateState::SplashGateState(QObject* parent) : QObject(parent) {}

void SplashGateState::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    if (m_workshop) {
        disconnect(m_workshop, nullptr, this, nullptr);
        m_workshop->settings().disconnectReceiver(this);
    }
    m_workshop = workshop;
    if (m_workshop) {
        connect(&m_workshop->status(), &WorkshopStatus::isBootstrappedChanged, this, &SplashGateState::update);
        connect(&m_workshop->settings().startup(), &StartupSettingsGroup::privacyPolicyAcceptedAtMsChanged, this,
                &SplashGateState::update);
        connect(&m_workshop->settings().startup(), &StartupSettingsGroup::startupHintShownAtMsChanged, this,
                &SplashGateState::update);
    }
    Q_EMIT workshopChanged();
    // The new controller may already be bootstrapped, in which case no signal would come to move
    // the view.
    update();
}

void SplashGateState::update()
{
    View next = View::Splash;
    // The cast needs View and GateView to list the same names in the same order.
    if (m_workshop)
        next = View(gateViewFor(m_workshop->status().isBootstrapped(), m_workshop->settings().startup().privacyPolicyAcceptedAtMs(),
                                m_workshop->settings().startup().startupHintShownAtMs()));
    if (next == m_view)
        return;
    m_view = next;
    Q_EMIT viewChanged();
}

void SplashGateState::releaseNativeSplashOnce()
{
    // A call during Splash leaves the flag unset, so a later call can still release.
    if (m_released || m_view == View::Splash)
        return;
    m_released = true;
    Q_EMIT nativeSplashReleasedChanged();
}

QString SplashGateState::consentPage() const
{
    return ShellRegistry::instance().sectionPage(QStringLiteral("privacyConsentPage"));
}

QString SplashGateState::hintPage() const
{
    return ShellRegistry::instance().sectionPage(QStringLiteral("firstLaunchHintPage"));
}
