import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A rounded choice chip of the expenses page and form: filled in its colour while selected,
// a light tint otherwise; an optional icon and count. A long press is offered only when the
// chip has something to do with it.
AbstractButton {
    id: root
    property string label
    property int count: -1          // below 0: no count badge
    property bool selected: false
    property color tint: Theme.caution
    property string iconName
    property bool hasLongPress: false
    signal longPressed()

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    implicitWidth: Math.min(260, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(36, implicitContentHeight + topPadding + bottomPadding)
    Accessible.name: label

    readonly property color ink: root.selected ? Theme.onColour
                                : Theme.isDark ? Theme.alpha(Theme.onColour, 0.86) : Theme.text

    onPressAndHold: if (root.hasLongPress) root.longPressed()

    background: Rectangle {
        radius: height / 2
        color: root.selected ? root.tint : Theme.isDark ? Theme.alpha(Theme.onColour, 0.06) : Theme.alpha(root.tint, 0.08)
        border.width: 1
        border.color: root.selected ? root.tint : Theme.alpha(root.tint, 0.18)
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }

    contentItem: RowLayout {
        spacing: Theme.spacingS
        AppIcon {
            visible: root.iconName.length > 0
            name: root.iconName
            size: 16
            color: root.selected ? Theme.onColour : root.tint
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.maximumWidth: 180
            text: root.label
            color: root.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLarge
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            visible: root.count >= 0
            Layout.preferredHeight: 20
            Layout.preferredWidth: Math.max(22, countLabel.implicitWidth + 10)
            radius: Theme.radiusM
            color: root.selected ? Theme.alpha(Theme.onColour, 0.18)
                 : Theme.isDark ? Theme.alpha(Theme.onColour, 0.08) : Theme.alpha(Theme.onColour, 0.7)
            Label {
                id: countLabel
                textFormat: Text.PlainText
                objectName: "chipCount"
                anchors.centerIn: parent
                // Counts read left to right in every language.
                LayoutMirroring.enabled: false
                text: String(root.count)
                color: root.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                font.weight: Font.Bold
            }
        }
    }
}
