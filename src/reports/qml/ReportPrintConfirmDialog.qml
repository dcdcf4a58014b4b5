import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// "Confirm printing" before a report goes to the printer: "Print" runs the step given to ask()
// (Enter, as the button has the focus), "Cancel", Esc and a press outside run the other one.
AppDialog {
    id: root
    property string message
    property var confirmedStep: null
    property var cancelledStep: null

    function ask(text, onConfirm, onCancel) {
        root.message = text;
        root.confirmedStep = onConfirm;
        root.cancelledStep = onCancel;
        root.open();
    }

    // The host that holds it has no size of its own: the dialog measures the window.
    parent: Overlay.overlay
    Overlay.modal: Rectangle { color: Theme.scrim }
    maxWidth: 460
    onOpened: printButton.forceActiveFocus()
    onClosed: {
        const step = root.cancelledStep;
        root.confirmedStep = null;
        root.cancelledStep = null;
        if (step)
            step();
    }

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
                color: Theme.alpha(Theme.accent, 0.12)
                AppIcon { anchors.centerIn: parent; name: "printer"; size: 20; color: Theme.accent }
            }
            Label {
                objectName: "confirmPrintTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("تأكيد الطباعة", "Confirm printing")
                color: Theme.titleText
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
                wrapMode: Text.Wrap
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "confirmPrintMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.message
            color: Theme.textSecondary
            font.pixelSize: Theme.bodyMedium
            lineHeight: 1.15
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            ActionButton {
                objectName: "confirmPrintCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                primary: false
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                Keys.onReturnPressed: clicked()
                onClicked: root.close()
            }
            ActionButton {
                id: printButton
                objectName: "confirmPrintButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "printer"
                text: Tr.t("طباعة", "Print")
                Keys.onReturnPressed: clicked()
                onClicked: {
                    const step = root.confirmedStep;
                    root.confirmedStep = null;
                    root.cancelledStep = null;
                    root.close();
                    if (step)
                        step();
                }
            }
        }
    }
}
