import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Whatsapp

// The shell's WhatsApp pane: the center's sections inside the pane, under a header tinted in
// WhatsApp's green. It checks the link when it opens and every 15 s while it is shown.
AppPage {
    id: root
    objectName: "desktopWhatsAppPane"

    WhatsappCenterState {
        id: center
        objectName: "whatsappCenterState"
        isPane: true
        operations: WhatsappOps
    }
    Component.onCompleted: center.start()
    Component.onDestruction: center.stop()

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true
        Column {
            id: column
            x: 24
            y: 20
            width: parent.width - 48
            spacing: Theme.spacingXxxl

            Rectangle {
                objectName: "paneHeaderCard"
                width: parent.width
                implicitHeight: headerRow.implicitHeight + 36
                radius: Theme.radiusDialog
                color: Qt.rgba(0.071, 0.549, 0.494, Theme.isDark ? 0.14 : 0.07)
                border.width: 1
                border.color: Qt.rgba(0.071, 0.549, 0.494, 0.3)
                Row {
                    id: headerRow
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: Theme.spacingXxl
                    Rectangle {
                        width: 52
                        height: 52
                        radius: Theme.radiusXxl
                        color: Qt.rgba(0.071, 0.549, 0.494, 0.16)
                        AppIcon { anchors.centerIn: parent; name: "message-circle"; size: 26; color: "#128C7E" }
                    }
                    Column {
                        width: parent.width - 66 - stepsAction.width - 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Text {
                            width: parent.width
                            text: Tr.t("مركز واتساب", "WhatsApp Center")
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textTitle
                            font.weight: Font.ExtraBold
                            horizontalAlignment: Text.AlignLeft
                        }
                        Text {
                            width: parent.width
                            text: Tr.t("كل ما تحتاجه لواتساب، مرتب في خطوات واضحة.",
                                       "Everything you need for WhatsApp, organized into clear steps.")
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                        }
                    }
                    AppButton {
                        id: stepsAction
                        objectName: "headerStepsButton"
                        anchors.verticalCenter: parent.verticalCenter
                        outlined: true
                        text: Tr.t("خطوات الربط", "Linking steps")
                        iconName: "help-circle"
                        tint: "#128C7E"
                        activeFocusOnTab: true
                        onClicked: steps.open()
                        Keys.onReturnPressed: steps.open()
                    }
                }
            }

            WhatsappCenterSections {
                width: parent.width
                center: center
                onStepsRequested: steps.open()
            }
        }
    }

    WhatsappLinkingStepsDialog {
        id: steps
        parent: Overlay.overlay
    }
}
