pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// One row of subcategory chips for each level of the selected path that has children.
Column {
    id: root
    required property ToolsStorePageState store
    property bool desktop: false

    readonly property real chipWidth: root.desktop ? 220 : 184
    readonly property real rowHeight: root.desktop ? 82 : 74
    readonly property real thumb: root.desktop ? 58 : 50
    spacing: Theme.spacingXl
    clip: true

    Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    Repeater {
        model: root.store.categories.subcategoryLevels
        delegate: Column {
            id: level
            required property var modelData
            required property int index
            width: root.width
            spacing: Theme.spacingM

            RowLayout {
                width: parent.width
                spacing: Theme.spacingM
                AppIcon { name: "tag"; size: 16; color: ToolsStorePalette.selection }
                Label {
                    textFormat: Text.PlainText
                    objectName: "levelTitle"
                    text: level.modelData.title
                    elide: Text.ElideRight
                    Layout.maximumWidth: parent.width - 80
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.Bold
                    color: Theme.text
                }
                Rectangle {
                    implicitWidth: countText.implicitWidth + 14
                    implicitHeight: 20
                    radius: Theme.radiusM
                    color: Theme.alpha(ToolsStorePalette.selection, 0.12)
                    Label {
                        id: countText
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: level.modelData.count
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelSmall
                        font.weight: Font.Bold
                        color: ToolsStorePalette.selection
                    }
                }
                Item { Layout.fillWidth: true }
            }
            ListView {
                width: parent.width
                height: root.rowHeight
                orientation: ListView.Horizontal
                spacing: Theme.spacingL
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: level.modelData.chips
                delegate: AbstractButton {
                    id: chip
                    required property var modelData
                    objectName: "subcategoryChip"
                    width: root.chipWidth
                    height: root.rowHeight
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: chip.modelData.name
                    Accessible.selected: chip.modelData.selected
                    onClicked: root.store.selectCategory(chip.modelData.id)
                    background: Rectangle {
                        radius: Theme.radiusM
                        color: chip.modelData.selected ? Theme.alpha(ToolsStorePalette.selection, 0.10)
                                                       : (chip.hovered ? Theme.hover : Theme.card)
                        border.width: 1
                        border.color: chip.modelData.selected ? ToolsStorePalette.selection : Theme.surfaceBorder
                        Behavior on color { ColorAnimation { duration: 180 } }
                        Behavior on border.color { ColorAnimation { duration: 180 } }
                    }
                    contentItem: RowLayout {
                        spacing: Theme.spacingL
                        Rectangle {
                            Layout.leftMargin: 10
                            implicitWidth: root.thumb
                            implicitHeight: root.thumb
                            radius: Theme.radiusS
                            clip: true
                            color: Theme.alpha(chip.modelData.accent, Theme.isDark ? 0.2 : 0.12)
                            ToolsStoreNetworkImage {
                                anchors.fill: parent
                                source: chip.modelData.imageUrl
                                fillMode: Image.PreserveAspectCrop
                                smooth: false
                                fallbackIcon: "tag"
                                iconColor: chip.modelData.accent
                                iconSize: root.desktop ? 27 : 23
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: chip.modelData.name
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(root.desktop ? 12 : 11)
                                font.weight: chip.modelData.selected ? Font.Black : Font.Bold
                                color: Theme.text
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                visible: chip.modelData.countLine.length > 0
                                text: chip.modelData.countLine
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.sp(10)
                                color: Theme.muted
                            }
                        }
                        AppIcon {
                            Layout.rightMargin: 8
                            visible: chip.modelData.hasChildren
                            name: "chevron-down"
                            size: 16
                            color: chip.modelData.selected ? ToolsStorePalette.selection : Theme.muted
                        }
                    }
                }
            }
        }
    }
}
