import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One ticket's warranty: the customer and device, the warranty's state in the card's accent,
// its end date and the time left, and the ticket's status, part and warranty note. Tab
// reaches it; Enter or Space, like a click, open the ticket.
FocusScope {
    id: root
    property string title
    property string subtitle
    property string warrantyLabel
    property color accent: Theme.muted
    property string endText
    property string remainingText
    property string statusLabel
    property color statusColor: Theme.muted
    property string partName
    property string warrantyNote
    signal tapped()

    implicitHeight: card.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title + " " + warrantyLabel
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()

    SoftCard {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        padding: 14
        TapHandler { onTapped: root.tapped() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }

        ColumnLayout {
            width: parent.width
            spacing: Theme.spacingL
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: Theme.radiusL
                    color: Theme.alpha(root.accent, Theme.isDark ? 0.22 : 0.12)
                    AppIcon { anchors.centerIn: parent; name: "shield-check"; size: 20; color: root.accent }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.title
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleSmall
                        font.weight: Font.Bold
                        color: Theme.text
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.subtitle
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelSmall
                        color: Theme.muted
                    }
                }
                MiniMetaBadge {
                    objectName: "warrantyLabelBadge"
                    text: root.warrantyLabel
                    tint: root.accent
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: box.implicitHeight + 20
                radius: Theme.radiusXl
                color: Theme.fieldFill
                border.width: 1
                border.color: Theme.surfaceBorder
                ColumnLayout {
                    id: box
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: Theme.spacingM
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingS
                        AppIcon { name: "calendar"; size: 14; color: Theme.textSecondary }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: root.endText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            color: Theme.text
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "remainingText"
                            text: root.remainingText
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelMedium
                            font.weight: Font.Bold
                            color: root.accent
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: Theme.spacingS
                        MiniMetaBadge { text: root.statusLabel; tint: root.statusColor; iconName: "circle" }
                        MiniMetaBadge { visible: root.partName.length > 0; text: root.partName; tint: Theme.success; iconName: "puzzle" }
                        MiniMetaBadge { visible: root.warrantyNote.length > 0; text: root.warrantyNote; tint: Theme.muted; iconName: "file-text" }
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: card
        anchors.margins: -3
        radius: 27
        color: Theme.transparent
        border.width: 2
        border.color: Theme.titleText
        visible: root.activeFocus
    }
}
