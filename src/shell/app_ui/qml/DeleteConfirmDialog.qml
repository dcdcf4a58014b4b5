import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// Asks before a delete: the title, the message, "Cancel" and a red "Delete". Only "Delete"
// runs the step given to ask(); Esc, a press outside and "Cancel" run nothing.
AppDialog {
    id: root
    property string heading
    property string message
    property string iconName: "trash"
    property var confirmedStep: null

    function ask(title, text, step) {
        root.heading = title;
        root.message = text;
        root.confirmedStep = step;
        root.open();
    }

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
                color: Theme.alpha(Theme.danger, 0.12)
                AppIcon { anchors.centerIn: parent; name: root.iconName; size: 20; color: Theme.danger }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "confirmTitle"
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
            objectName: "confirmMessage"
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
            AppButton {
                objectName: "confirmCancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                onClicked: root.close()
            }
            AppButton {
                objectName: "confirmDeleteButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                tint: Theme.danger
                text: Tr.t("حذف", "Delete")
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
