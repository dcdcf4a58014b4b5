pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A size menu (paper widths or label presets): a label above, the chosen title in the closed
// field, each row with its icon, title and subtitle.
ColumnLayout {
    id: root
    property string label
    // Each {value, title, subtitle, icon}.
    property var options: []
    property int currentIndex: 0
    signal chosen(var value)

    readonly property var current: options.length > currentIndex ? options[currentIndex] : null
    spacing: Theme.spacingS

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.label
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelMedium
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignLeft
    }
    ComboBox {
        id: box
        objectName: root.objectName + "Box"
        Layout.fillWidth: true
        model: root.options
        textRole: "title"
        currentIndex: root.currentIndex
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        implicitHeight: 48
        // The binding is given back after a choice, so a refused write shows the stored size.
        onActivated: (index) => {
            root.chosen(root.options[index].value)
            currentIndex = Qt.binding(() => root.currentIndex)
        }
        background: Rectangle {
            radius: Theme.fieldRadius + 2
            color: Theme.fieldFill
            border.width: box.activeFocus || box.hovered ? 1.2 : 1
            border.color: box.activeFocus ? Theme.accent : Theme.surfaceBorder
        }
        contentItem: RowLayout {
            spacing: Theme.spacingL
            AppIcon {
                Layout.leftMargin: 12
                name: root.current ? root.current.icon : ""
                size: 20
                color: Theme.accent
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.current ? root.current.title : ""
                color: Theme.text
                font: box.font
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
            }
        }
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            width: box.width
            highlighted: box.highlightedIndex === index
            background: Rectangle {
                color: row.highlighted ? Theme.hover : (row.index === box.currentIndex ? Theme.alpha(Theme.accent, 0.08) : "transparent")
            }
            contentItem: RowLayout {
                spacing: Theme.spacingXl
                LayoutMirroring.enabled: Tr.isRightToLeft
                LayoutMirroring.childrenInherit: true
                Rectangle {
                    width: 34; height: 34; radius: Theme.radiusM
                    color: Theme.alpha(Theme.accent, 0.12)
                    AppIcon { anchors.centerIn: parent; name: row.modelData.icon; size: 18; color: Theme.accent }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: row.modelData.title
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: row.modelData.subtitle
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                AppIcon {
                    visible: row.index === box.currentIndex
                    name: "check"
                    size: 18
                    color: Theme.accent
                }
            }
        }
        popup: Popup {
            y: box.height + 4
            width: box.width
            implicitHeight: Math.min(contentItem.implicitHeight + 12, 420)
            padding: 6
            contentItem: ListView {
                // The list sits in the overlay, outside the page's mirroring.
                LayoutMirroring.enabled: Tr.isRightToLeft
                LayoutMirroring.childrenInherit: true
                clip: true
                implicitHeight: contentHeight
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
                ScrollIndicator.vertical: ScrollIndicator {}
            }
            background: Rectangle {
                radius: Theme.fieldRadius + 4
                color: Theme.card
                border.color: Theme.cardBorder
            }
        }
    }
}
