pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A colour preference: the title, a swatch card in the current colour (a gradient toward
// black) with its name and "Pick" (the custom colour), the preset dots (the current one
// larger, ringed and checked), a description. It stores nothing: the caller acts on `picked`
// and `customRequested`.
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
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.title
        color: Theme.titleText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleSmall
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignLeft
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: banner.implicitHeight
        BoxShadow {
            box: banner
            radius: banner.radius
            blur: 18
            offsetY: 6
            color: Theme.alpha(root.currentColor, 0.35)
        }
        Rectangle {
            id: banner
            objectName: "colourBanner"
            width: parent.width
            implicitHeight: bannerRow.implicitHeight + 2 * Theme.gap + 8
            radius: Theme.fieldRadius + 4
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: root.currentColor }
                GradientStop { position: 1; color: UiRules.towardBlack(root.currentColor, 0.18) }
            }
            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.margins: Theme.gap + 4
                spacing: Theme.gap + 2
                Rectangle {
                    width: 38; height: 38; radius: Theme.radiusL
                    color: Qt.rgba(1, 1, 1, 0.22)
                    AppIcon { anchors.centerIn: parent; name: root.iconName; size: 19; color: Theme.onColour }
                }
                Text {
                    textFormat: Text.PlainText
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
                    outlined: true
                    tint: Theme.onColour
                    onClicked: root.customRequested()
                }
            }
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: Theme.spacingL
        Repeater {
            model: root.swatches
            delegate: Item {
                id: swatch
                required property var modelData
                required property int index
                readonly property bool selected: swatch.modelData.selected
                width: 48; height: 48
                activeFocusOnTab: true
                Keys.onReturnPressed: root.picked(swatch.modelData.value)
                Keys.onSpacePressed: root.picked(swatch.modelData.value)
                Accessible.role: Accessible.Button
                Accessible.name: swatch.modelData.name
                Rectangle {
                    objectName: "colourSwatch" + swatch.index
                    anchors.centerIn: parent
                    width: swatch.selected ? 48 : 42
                    height: width
                    radius: width / 2
                    color: swatch.modelData.colour
                    border.width: swatch.selected ? 3 : 2
                    border.color: swatch.selected ? Theme.figureText
                                                  : Qt.rgba(1, 1, 1, Theme.isDark ? 0.18 : 0.75)
                    Behavior on width { NumberAnimation { duration: 180 } }
                    Behavior on border.width { NumberAnimation { duration: 180 } }
                    AppIcon {
                        visible: swatch.selected
                        anchors.centerIn: parent
                        name: "check"
                        size: 18
                        color: Theme.onColour
                    }
                }
                Rectangle {
                    visible: swatch.activeFocus
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.accent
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
        textFormat: Text.PlainText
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
