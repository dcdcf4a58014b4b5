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
    // The settings feature's pages where it is installed, else the gate's own plain ones.
    // The loaders reach the gate by id.
    // qmllint disable unqualified
    Component {
        id: consentPage
        Loader {
            objectName: "consentPage"
            source: gate.consentPage.length > 0 ? gate.consentPage : Qt.resolvedUrl("ConsentStandInPage.qml")
        }
    }
    Component {
        id: hintPage
        Loader {
            objectName: "hintPage"
            source: gate.hintPage.length > 0 ? gate.hintPage : Qt.resolvedUrl("HintStandInPage.qml")
        }
    }
    // qmllint enable unqualified
    // The main shell by its address rather than by its type: a type named in this file loads
    // with it, with every type the shell names in turn, all before the splash's first frame.
    // By its address it loads when the gate opens.
    Component {
        id: mainShell
        Loader {
            objectName: "mainShellLoader"
            source: Qt.resolvedUrl("MainShell.qml")
            onLoaded: item.objectName = "mainShell"
        }
    }
}
