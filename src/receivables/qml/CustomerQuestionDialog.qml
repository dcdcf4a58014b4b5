import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A question of the customer pages: a title, the message, a quiet answer and the confirming
// one. Only the confirming button runs the step given to ask(); Esc, a press outside and the
// quiet button run nothing.
AppDialog {
    id: root
    property string heading
    property string message
    property string cancelText
    property string confirmText
    property string confirmIcon
    property color tint: Theme.accent
    property var confirmedStep: null

    function ask(title, text, cancelLabel, confirmLabel, icon, colour, step) {
        root.heading = title;
        root.message = text;
        root.cancelText = cancelLabel;
        root.confirmText = confirmLabel;
        root.confirmIcon = icon;
        root.tint = colour;
        root.confirmedStep = step;
        root.open();
    }

    maxWidth: 460
    onOpened: confirmButton.forceActiveFocus()
    onClosed: root.confirmedStep = null

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        RowLayout {
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: Theme.radiusL
                color: Theme.alpha(root.tint, 0.12)
                AppIcon { anchors.centerIn: parent; name: root.confirmIcon.length > 0 ? root.confirmIcon : "help-circle"; size: 20; color: root.tint }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "questionTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.heading
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
                wrapMode: Text.Wrap
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "questionMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.message
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            ActionButton {
                objectName: "questionCancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                primary: false
                tint: Theme.textSecondary
                text: root.cancelText
                onClicked: root.close()
                Keys.onReturnPressed: clicked()
            }
            ActionButton {
                id: confirmButton
                objectName: "questionConfirmButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                tint: root.tint
                iconName: root.confirmIcon === "trash-2" ? "" : root.confirmIcon
                text: root.confirmText
                Keys.onReturnPressed: clicked()
                onClicked: {
                    const step = root.confirmedStep;
                    root.confirmedStep = null;
                    root.close();
                    if (step)
                        step();
                }
            }
        }
    }
}
