import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The feedback line of the window: a title, a message, red for errors. A confirmation is a
// light card of its own, shown for its own shorter time.
Rectangle {
    id: root
    property string title
    property string message
    property bool isError: false
    property bool confirmation: false
    property int duration: 3000
    property int confirmationDuration: 2000
    readonly property int shownDuration: confirmation ? confirmationDuration : duration

    function show(t, m, error, asConfirmation) {
        title = t;
        message = m;
        isError = error;
        confirmation = !error && asConfirmation;
        visible = true;
        hideTimer.restart();
    }

    visible: false
    z: 100
    width: Math.min(560, (parent ? parent.width : 600) - 48)
    height: row.implicitHeight + 24
    radius: confirmation ? 12 : 16
    color: root.isError ? Theme.damageCard : root.confirmation ? Theme.confirmationFill : Theme.snackFill
    border.width: 1
    border.color: root.isError ? Theme.alpha(Theme.alert, 0.6) : Theme.alpha(Theme.accent, 0.5)
    readonly property color ink: confirmation ? Theme.paperInk : Theme.onColour

    Timer {
        id: hideTimer
        interval: root.shownDuration
        onTriggered: root.visible = false
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: root.confirmation ? 12 : 16
        anchors.rightMargin: root.confirmation ? 12 : 16
        spacing: 12
        AppIcon {
            name: root.isError ? "warning" : "badge-check"
            size: 20
            color: root.isError ? Theme.alert : Theme.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.title.length > 0
                text: root.title
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textBodyStrong
                font.weight: Font.Bold
                color: root.ink
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.message
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textNote
                color: Theme.alpha(root.ink, 0.85)
                wrapMode: Text.Wrap
            }
        }
    }
}
