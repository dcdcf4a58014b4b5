pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A sliding two-or-more-way switch: each segment an icon, a title and an optional count
// badge. Clicks never take the focus, so the scanner field keeps it.
Rectangle {
    id: root
    // [{title, icon, count (or -1 for none)}]
    property var segments: []
    property int currentIndex: 0
    property color tint: Theme.accent
    // The cashier keeps the focus on its scanner field; pages made for Tab set Qt.StrongFocus.
    property int segmentFocusPolicy: Qt.NoFocus
    signal chosen(int index)

    implicitHeight: 48
    radius: Theme.radiusXxl
    color: Theme.fieldFill
    border.width: 1
    border.color: Theme.surfaceBorder

    Rectangle {
        id: slider
        readonly property real segmentWidth: (root.width - 8) / Math.max(1, root.segments.length)
        y: 4
        x: 4 + (root.LayoutMirroring.enabled ? root.segments.length - 1 - root.currentIndex : root.currentIndex) * segmentWidth
        width: segmentWidth
        height: root.height - 8
        radius: Theme.radiusL
        color: Theme.card
        border.width: 1
        border.color: Theme.alpha(root.tint, 0.35)
        Behavior on x { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
    RowLayout {
        anchors.fill: parent
        anchors.margins: 4
        spacing: 0
        Repeater {
            model: root.segments
            delegate: AbstractButton {
                id: segment
                required property var modelData
                required property int index
                objectName: "segment" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                focusPolicy: root.segmentFocusPolicy
                hoverEnabled: true
                onClicked: root.chosen(segment.index)
                Keys.onReturnPressed: root.chosen(segment.index)
                readonly property bool selected: root.currentIndex === segment.index
                readonly property color tone: selected ? root.tint : Theme.textSecondary
                background: Rectangle {
                    radius: Theme.radiusL
                    color: Theme.transparent
                    border.width: segment.visualFocus ? 2 : 0
                    border.color: root.tint
                }
                contentItem: Item {
                    RowLayout {
                        anchors.centerIn: parent
                        spacing: Theme.spacingM
                        scale: Math.min(1, parent.width / Math.max(1, implicitWidth + 8))
                        AppIcon { name: segment.modelData.icon; size: 17; color: segment.tone }
                        Label {
                            textFormat: Text.PlainText
                            text: segment.modelData.title
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.labelLarge
                            font.weight: segment.selected ? Font.ExtraBold : Font.DemiBold
                            color: segment.tone
                        }
                        Rectangle {
                            visible: segment.modelData.count >= 0
                            Layout.preferredHeight: 22
                            Layout.preferredWidth: Math.max(22, countLabel.implicitWidth + 12)
                            radius: 11
                            color: Theme.alpha(segment.tone, 0.14)
                            Label {
                                id: countLabel
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: String(segment.modelData.count)
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodySmall
                                font.weight: Font.Bold
                                color: segment.tone
                            }
                        }
                    }
                }
            }
        }
    }
}
