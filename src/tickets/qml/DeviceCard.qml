import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One ticket as a card: the customer and status, the device and its facts, the three money
// figures and the creation date with the tracking-link button. Every text comes ready from the
// list model's roles; `tapped` is what the showing page does with it (open the details).
// Tab reaches the card; Enter or Space open it.
FocusScope {
    id: root
    property string customerName
    property string customerPhone
    property string statusLabel
    property color statusColor: Theme.muted
    property string deviceLine
    property string photoText
    property var badges: []
    property string agreedText
    property string depositText
    property string remainingText
    property string createdText
    signal tapped()
    signal copyLinkRequested()

    implicitWidth: 420
    implicitHeight: card.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: customerName + " " + statusLabel
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()

    SoftCard {
        id: card
        anchors.fill: parent
        padding: 14

        TapHandler { onTapped: root.tapped() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }

        ColumnLayout {
            anchors.fill: parent
            spacing: Theme.spacingL

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: Theme.radiusL
                    color: Theme.alpha(root.statusColor, Theme.isDark ? 0.22 : 0.12)
                    AppIcon { anchors.centerIn: parent; name: "phone"; size: 20; color: root.statusColor }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.customerName
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleSmall
                        font.weight: Font.Bold
                        color: Theme.text
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "\u2066" + root.customerPhone + "\u2069"
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelSmall
                        color: Theme.muted
                    }
                }
                Rectangle {
                    objectName: "statusBadge"
                    Layout.preferredHeight: 26
                    Layout.preferredWidth: statusRow.implicitWidth + 18
                    radius: 13
                    color: Theme.alpha(root.statusColor, Theme.isDark ? 0.2 : 0.1)
                    Row {
                        id: statusRow
                        anchors.centerIn: parent
                        spacing: Theme.spacingS
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 7; height: 7; radius: 3.5; color: root.statusColor }
                        Label {
                            textFormat: Text.PlainText
                            text: root.statusLabel
                            color: root.statusColor
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelSmall
                            font.weight: Font.Bold
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: Theme.radiusXxl
                color: Theme.fieldFill
                border.width: 1
                border.color: Theme.surfaceBorder
                implicitHeight: inner.implicitHeight + 20
                clip: true

                ColumnLayout {
                    id: inner
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: Theme.spacingM
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingS
                        AppIcon { name: "wrench"; size: 15; color: Theme.textSecondary }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: root.deviceLine
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            font.weight: Font.DemiBold
                            color: Theme.text
                        }
                    }
                    RowLayout {
                        visible: root.photoText.length > 0
                        spacing: Theme.spacingS
                        AppIcon { name: "image"; size: 14; color: Theme.muted }
                        Label {
                            textFormat: Text.PlainText
                            text: root.photoText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelSmall
                            color: Theme.muted
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        visible: root.badges.length > 0
                        spacing: Theme.spacingS
                        Repeater {
                            model: root.badges
                            delegate: MiniMetaBadge {
                                required property var modelData
                                iconName: modelData.icon
                                text: modelData.text
                                tint: modelData.color
                            }
                        }
                    }
                    Item { Layout.fillHeight: true }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingM
// The delegates read the card by its id (Qt 6.4 cannot bind them).
                        // qmllint disable unqualified
                        Repeater {
                            // Shown in Arabic in every language, as the workshop's paper forms say.
                            model: [
                                { label: "المتفق", value: root.agreedText, strong: false },
                                { label: "العربون", value: root.depositText, strong: false },
                                { label: "المتبقي", value: root.remainingText, strong: true }
                            ]
                            delegate: ColumnLayout {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: 1
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: modelData.label
                                    horizontalAlignment: Text.AlignLeft
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textMicro
                                    color: Theme.muted
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: modelData.value
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                    font.weight: Font.Bold
                                    color: modelData.strong ? Theme.accent : Theme.text
                                }
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                AppIcon { name: "calendar"; size: 14; color: Theme.muted }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.createdText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelSmall
                    color: Theme.muted
                }
                AbstractButton {
                    id: linkButton
                    objectName: "copyLinkButton"
                    focusPolicy: Qt.StrongFocus
                    padding: 0
                    implicitHeight: 30
                    implicitWidth: linkRow.implicitWidth + 20
                    Accessible.name: linkLabel.text
                    Keys.onReturnPressed: root.copyLinkRequested()
                    Keys.onEnterPressed: root.copyLinkRequested()
                    onClicked: root.copyLinkRequested()
                    background: Rectangle {
                        radius: 15
                        color: Theme.alpha(Theme.accent, linkButton.hovered ? 0.16 : 0.09)
                        border.width: linkButton.visualFocus ? 2 : 0
                        border.color: Theme.titleText
                    }
                    contentItem: Item {
                        Row {
                            id: linkRow
                            anchors.centerIn: parent
                            spacing: 5
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "link"; size: 13; color: Theme.accent }
                            Label {
                                id: linkLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: Tr.t("نسخ رابط تتبع العميل", "Copy customer tracking link")
                                color: Theme.accent
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelSmall
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 27
        color: Theme.transparent
        border.width: 2
        border.color: Theme.titleText
        visible: root.activeFocus && !linkButton.activeFocus
    }
}
