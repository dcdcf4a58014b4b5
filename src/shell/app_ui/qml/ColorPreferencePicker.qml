pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A colour preference: the title, a banner in the current colour with its name and "Pick"
// (the custom colour), the named swatches (the current one larger, with a check), a hint.
ColumnLayout {
    id: root
    property string title
    property string iconName: "brush"
    property color currentColor: Theme.accent
    property string currentName
    property string hint
    // Each {value, colour, name, selected}.
    property var swatches: []
    signal picked(double value)
    signal customRequested()

    spacing: Theme.gap + 2

    Text {
        Layout.fillWidth: true
        text: root.title
        color: Theme.titleText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleSmall
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignLeft
    }
    Rectangle {
        objectName: "colourBanner"
        Layout.fillWidth: true
        implicitHeight: bannerRow.implicitHeight + 2 * Theme.gap + 8
        radius: Theme.fieldRadius + 4
        color: root.currentColor
        RowLayout {
            id: bannerRow
            anchors.fill: parent
            anchors.margins: Theme.gap + 4
            spacing: Theme.gap + 2
            Rectangle {
                width: 34; height: 34; radius: 17
                color: Qt.rgba(1, 1, 1, 0.22)
                AppIcon { anchors.centerIn: parent; name: root.iconName; size: 18; color: Theme.onColour }
            }
            Text {
                objectName: "colourName"
                Layout.fillWidth: true
                text: root.currentName
                color: Theme.onColour
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyLarge
                font.weight: Font.Bold
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            AppButton {
                objectName: "colourPickButton"
                text: Tr.t("اختيار", "Pick")
                iconName: "palette"
                tint: Qt.darker(root.currentColor, 1.35)
                onClicked: root.customRequested()
            }
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: Theme.gap + 6
        Repeater {
            model: root.swatches
            delegate: Item {
                id: swatch
                required property var modelData
                required property int index
                width: 44; height: 44
                Rectangle {
                    objectName: "colourSwatch" + swatch.index
                    anchors.centerIn: parent
                    width: swatch.modelData.selected ? 42 : 32
                    height: width
                    radius: width / 2
                    color: swatch.modelData.colour
                    border.width: swatch.modelData.selected ? 3 : 1
                    border.color: swatch.modelData.selected ? Theme.card : Theme.alpha(Theme.text, 0.12)
                    Rectangle {
                        visible: swatch.modelData.selected
                        anchors.fill: parent
                        anchors.margins: -3
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: swatch.modelData.colour
                    }
                    AppIcon {
                        visible: swatch.modelData.selected
                        anchors.centerIn: parent
                        name: "check"
                        size: 18
                        color: Theme.onColour
                    }
                }
                MouseArea {
                    id: swatchArea
                    objectName: "colourSwatchArea" + swatch.index
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.picked(swatch.modelData.value)
                }
                ToolTip.visible: swatchArea.containsMouse
                ToolTip.text: swatch.modelData.name
            }
        }
    }
    Text {
        Layout.fillWidth: true
        visible: root.hint.length > 0
        text: root.hint
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
}
