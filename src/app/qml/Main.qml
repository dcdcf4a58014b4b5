import QtQuick
import Korvanta.Shell

KorvantaApp {
    id: app

    // The print previews and the spare-parts page's requests come only from pages after the
    // splash: they load once the splash's first frame is shown, so that frame waits on none
    // of their modules, and they build without holding the start-up.
    Loader {
        id: services
        objectName: "appServices"
        anchors.fill: parent
        active: false
        asynchronous: true
        source: Qt.resolvedUrl("AppServices.qml")
    }
    Connections {
        target: app
        enabled: !services.active
        function onFrameSwapped() { services.active = true; }
    }
}
