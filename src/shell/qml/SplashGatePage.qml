import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi

// The top-level gate: splash while starting, then consent, hint or the main shell, chosen
// from the controller's values alone (nothing is pushed; the view follows the values).
AppPage {
    id: root

    SplashGateState {
        id: gate
        workshop: Workshop
    }

    Loader {
        id: content
        objectName: "gateContent"
        anchors.fill: parent
        sourceComponent: {
            switch (gate.view) {
            case SplashGateState.Consent: return consentPage;
            case SplashGateState.Hint: return hintPage;
            case SplashGateState.Shell: return mainShell;
            default: return splash;
            }
        }
    }

    // The first frame drawn after start-up releases the operating system's launch screen.
    Connections {
        target: root.Window.window
        enabled: gate.view !== SplashGateState.Splash && !gate.nativeSplashReleased
        function onFrameSwapped() { gate.releaseNativeSplashOnce(); }
    }

    Component { id: splash; SplashScreen { objectName: "splashScreen" } }
    Component { id: consentPage; ConsentStandInPage { objectName: "consentPage" } }
    Component { id: hintPage; HintStandInPage { objectName: "hintPage" } }
    Component { id: mainShell; MainShell { objectName: "mainShell" } }
}
