import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A plan's row: title and value, the subtitle, then a thin bar filled from the start side.
Rectangle {
    id: root
    property var item: ({})
    readonly property color accent: item.color || Theme.accent

    implicitHeight: column.implicitHeight + 24
    radius: Theme.radiusXxl
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: Theme.spacingS
        RowLayout {
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: root.item.title || ""
                color: Theme.text
                font.pixelSize: Theme.textBodyStrong
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                text: root.item.value || ""
                color: root.accent
                font.pixelSize: Theme.textTitle
                font.weight: Font.ExtraBold
            }
        }
        Label {
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: root.item.subtitle || ""
            color: Theme.muted
            font.pixelSize: Theme.textSmall
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 6
            radius: 3
            color: Theme.alpha(Theme.accent, 0.14)
            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: parent.width * (root.item.ratio || 0)
                radius: 3
                color: root.accent
            }
        }
    }
}
