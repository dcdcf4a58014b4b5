import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// Where the page stands: a back button, the stage's drawing, the parent label and the title.
Rectangle {
    id: root
    property string title
    property string parentLabel
    property url asset
    property color accent: Theme.sky
    signal back()

    implicitHeight: 66
    radius: Theme.radiusTile
    color: Theme.card
    border.width: 1
    border.color: Theme.isDark ? Theme.cardBorder : Theme.surfaceBorder

    Row {
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingXl
        AbstractButton {
            id: backButton
            objectName: "pathBackButton"
            width: 42
            height: 42
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.StrongFocus
            Accessible.name: Tr.t("رجوع", "Back")
            ToolTip.visible: hovered
            ToolTip.text: Accessible.name
            onClicked: root.back()
            Keys.onReturnPressed: backButton.clicked()
            Keys.onEnterPressed: backButton.clicked()
            background: Rectangle {
                radius: 13
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, Theme.isDark ? 0.18 : 0.11)
                border.width: backButton.visualFocus ? 2 : 0
                border.color: root.accent
            }
            contentItem: Item {
                // Points to the start side: right in right-to-left layouts.
                AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 20; color: root.accent }
            }
        }
        CompatibilityIllustration {
            compact: true
            asset: root.asset
            accent: root.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 42 - 42 - 24
            Label {
                textFormat: Text.PlainText
                width: parent.width
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                text: root.parentLabel
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.muted
            }
            Label {
                textFormat: Text.PlainText
                objectName: "pathTitle"
                width: parent.width
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                text: root.title
                font.family: Theme.fontFamily
                font.pixelSize: Theme.typeSize(15.5)
                font.weight: Font.Black
                color: Theme.titleText
            }
        }
    }
}
