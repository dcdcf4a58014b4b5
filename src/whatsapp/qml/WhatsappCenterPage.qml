import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Whatsapp

// The WhatsApp center as a page of its own: link the number, switch the automatic messages,
// shape the templates. It checks the link when it opens and every 15 s while it is open.
AppPage {
    id: root
    objectName: "whatsappCenterPage"

    WhatsappCenterState {
        id: center
        objectName: "whatsappCenterState"
        operations: WhatsappOps
    }
    Component.onCompleted: center.start()
    Component.onDestruction: center.stop()
    Keys.onEscapePressed: root.close()

    header: ToolBar {
        background: Rectangle { color: Theme.background }
        contentItem: Row {
            spacing: Theme.spacingL
            leftPadding: 8
            rightPadding: 8
            topPadding: 8
            bottomPadding: 8
            RoundButton {
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                Accessible.name: Tr.t("رجوع", "Back")
                onClicked: root.close()
                contentItem: AppIcon { name: "chevron-left"; size: 22; color: Theme.text; mirror: LayoutMirroring.enabled }
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: Theme.radiusL
                color: Qt.rgba(0.071, 0.549, 0.494, 0.14)
                AppIcon { anchors.centerIn: parent; name: "message-circle"; size: 20; color: "#128C7E" }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: root.width - 200
                Text {
                    text: Tr.t("مركز واتساب", "WhatsApp Center")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textTitleSmall
                    font.weight: Font.ExtraBold
                }
                Text {
                    width: parent.width
                    text: Tr.t("إدارة واضحة في مكان واحد", "Clear management in one place")
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    elide: Text.ElideRight
                }
            }
            RoundButton {
                objectName: "howToLinkButton"
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                ToolTip.visible: hovered || activeFocus
                ToolTip.text: Tr.t("طريقة الربط", "How to link")
                Accessible.name: Tr.t("طريقة الربط", "How to link")
                onClicked: steps.open()
                contentItem: AppIcon { name: "help-circle"; size: 22; color: "#128C7E" }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 40
        clip: true
        Column {
            id: body
            width: Math.min(840, parent.width - 32)
            x: (parent.width - width) / 2
            y: 16
            spacing: Theme.spacingXxl

            // The link at a glance.
            WhatsappCard {
                objectName: "statusSummary"
                width: parent.width
                Row {
                    width: parent.width
                    spacing: Theme.spacingXl
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: center.connected ? "check" : "link"
                        size: 24
                        color: center.summary.color
                    }
                    Column {
                        width: parent.width - 36 - summaryPill.width - 12
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            textFormat: Text.PlainText
                            objectName: "summaryTitle"
                            width: parent.width
                            text: center.summary.title
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyLarge
                            font.weight: Font.ExtraBold
                            horizontalAlignment: Text.AlignLeft
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: center.summary.line
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                        }
                    }
                    Rectangle {
                        id: summaryPill
                        anchors.verticalCenter: parent.verticalCenter
                        width: pillText.implicitWidth + 20
                        height: 28
                        radius: Theme.radiusXl
                        color: Theme.alpha(center.summary.color, 0.14)
                        Text {
                            id: pillText
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: center.summary.pill
                            color: center.summary.color
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                            font.weight: Font.Bold
                        }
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
