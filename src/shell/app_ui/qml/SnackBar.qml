import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The feedback line of the window: a title, a message, red for errors, and at its end the
// message's action when it has one (the way to the page that mends what it says). A
// confirmation is a light card of its own, shown for its own shorter time.
Rectangle {
    id: root
    property string title
    property string message
    property bool isError: false
    property bool confirmation: false
    property string actionLabel
    property int duration: 3000
    property int confirmationDuration: 2000
    readonly property int shownDuration: confirmation ? confirmationDuration : duration
    // Whether the line is up; the host that places it (a popup above the sheets) follows it.
    property bool shown: false

    signal actionTriggered()

    function show(t, m, error, asConfirmation, action) {
        title = t;
        message = m;
        isError = error;
        confirmation = !error && asConfirmation;
        actionLabel = action || "";
        shown = true;
        hideTimer.restart();
    }

    visible: shown
    z: 100
    // The width of the window it is shown in.
    property real hostWidth: parent ? parent.width : 600
    width: Math.min(560, hostWidth - 48)
    height: row.implicitHeight + 24
    radius: confirmation ? 12 : 16
    color: root.isError ? Theme.damageCard : root.confirmation ? Theme.confirmationFill : Theme.snackFill
    border.width: 1
    border.color: root.isError ? Theme.alpha(Theme.alert, 0.6) : Theme.alpha(Theme.accent, 0.5)
    readonly property color ink: confirmation ? Theme.paperInk : Theme.onColour

    // Under the pointer the line stays, so its action can still be reached.
    HoverHandler { id: hover }
    Timer {
        id: hideTimer
        interval: root.shownDuration
        onTriggered: {
            if (hover.hovered)
                restart();
            else
                root.shown = false;
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: root.confirmation ? 12 : 16
        anchors.rightMargin: root.confirmation ? 12 : 16
        spacing: Theme.spacingXl
        AppIcon {
            name: root.isError ? "warning" : "badge-check"
            size: 20
            color: root.isError ? Theme.alert : Theme.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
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
        AppButton {
            id: actionButton
            objectName: "snackActionButton"
            visible: root.actionLabel.length > 0
            outlined: true
            tint: root.ink
            text: root.actionLabel
            onClicked: {
                root.shown = false;
                root.actionTriggered();
            }
        }
    }
}
