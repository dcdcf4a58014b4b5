import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// One product of the link sheet: whether it is chosen, what it is, and what saving will do
// to it. A tap (or Enter) toggles it.
Rectangle {
    id: root
    required property int index
    required property string name
    required property bool isRetail
    required property bool isChosen
    required property string detailText
    required property string statusText
    required property int statusTone
    required property string quantityText
    required property string priceText
    signal toggled(int row)

    readonly property color accent: root.isRetail ? Theme.accentDeep : Theme.sky
    readonly property color statusColor: root.statusTone === 0 ? Theme.accentDeep
                                       : root.statusTone === 1 ? Theme.alert
                                       : root.statusTone === 2 ? Theme.caution : Theme.sky

    implicitHeight: row.implicitHeight + 22
    radius: Theme.radiusTile
    color: root.isChosen ? Theme.alpha(root.accent, Theme.isDark ? 0.16 : 0.08)
         : hover.hovered ? Theme.hover : Theme.raised
    border.width: root.activeFocus ? 2 : 1
    border.color: root.activeFocus ? Theme.accent
                : root.isChosen ? Theme.alpha(root.accent, 0.45) : Theme.surfaceBorder
    activeFocusOnTab: true
    Keys.onReturnPressed: root.toggled(root.index)
    Keys.onEnterPressed: root.toggled(root.index)
    Keys.onSpacePressed: root.toggled(root.index)
    TapHandler { onTapped: root.toggled(root.index) }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 11
        spacing: Theme.spacingXl
        AppIcon {
            objectName: "choiceMark"
            name: root.isChosen ? "check-circle" : "circle"
            size: 24
            color: root.isChosen ? root.accent : Theme.alpha(Theme.standardGrey, 0.7)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.name
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.detailText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                color: Theme.textSecondary
            }
            Label {
                textFormat: Text.PlainText
                objectName: "linkStatus"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.statusText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.Bold
                color: root.statusColor
            }
        }
        ColumnLayout {
            spacing: 1
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignRight
                text: root.quantityText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.ExtraBold
                color: root.accent
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignRight
                text: root.priceText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                color: Theme.textSecondary
            }
        }
    }
}
