#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "core/workshop_controller.h"

// What fills the window at the top level, in order of precedence once start-up is done.
enum class GateView { Splash, Consent, Hint, Shell };

// The gate's choice from the three values it watches. Only times above 0 count: a missing,
// unreadable or negative stored time routes to its page again.
GateView gateViewFor(bool isBootstrapped, qint64 privacyPolicyAcceptedAtMs, qint64 startupHintShownAtMs);

// The state behind SplashGatePage: no navigation, the view is a function of the controller's
// values and follows them by itself.
class SplashGateState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged)
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool nativeSplashReleased READ nativeSplashReleased NOTIFY nativeSplashReleasedChanged)
    // The consent and hint pages a feature registered ("privacyConsentPage",
    // "firstLaunchHintPage"); empty: the gate's own plain pages.
    Q_PROPERTY(QString consentPage READ consentPage CONSTANT)
    Q_PROPERTY(QString hintPage READ hintPage CONSTANT)
public:
    enum class View { Splash = int(GateView::Splash), Consent, Hint, Shell };
    Q_ENUM(View)

    explicit SplashGateState(QObject* parent = nullptr);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);
    View view() const { return m_view; }
    bool nativeSplashReleased() const { return m_released; }
    QString consentPage() const;
    QString hintPage() const;

    // Called by the page after a ready frame was drawn: releases a launch screen kept by the
    // operating system, once per gate (the desktop has none, so nothing else happens).
    Q_INVOKABLE void releaseNativeSplashOnce();

Q_SIGNALS:
    void workshopChanged();
    void viewChanged();
    void nativeSplashReleasedChanged();

private:
    void update();

    QPointer<WorkshopController> m_workshop;
    View m_view = View::Splash;
    bool m_released = false;
};
