import QtQuick
import Korvanta.AppUi

// A button of the store's page that shows a spinner at its start while its work runs.
AppButton {
    id: button
    property bool working: false
    Spinner {
        visible: button.working
        anchors.verticalCenter: parent.verticalCenter
        x: button.leftPadding
        size: 18
        color: Theme.textOnAccent
    }
}
