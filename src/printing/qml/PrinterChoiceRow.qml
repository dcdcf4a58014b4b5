import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One printer of a list: a check mark, accent border and tint when it is the chosen one,
// else an empty circle.
Rectangle {
    id: root
    property string title
    property string subtitle
    property bool selected: false
    property string iconName: "printer"
    signal clicked()

    implicitHeight: row.implicitHeight + 20
    radius: Theme.fieldRadius + 4
    color: selected ? Theme.alpha(Theme.accent, 0.08) : (area.containsMouse ? Theme.hover : "transparent")
    border.width: selected ? 1.4 : 1
    border.color: selected ? Theme.alpha(Theme.accent, 0.7) : Theme.surfaceBorder

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 10
        spacing: Theme.spacingXl
        Rectangle {
            width: 36; height: 36; radius: Theme.radiusM
            color: Theme.alpha(Theme.accent, 0.1)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 18; color: Theme.accent }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.subtitle
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                wrapMode: Text.WrapAnywhere
                horizontalAlignment: Text.AlignLeft
            }
        }
        AppIcon {
            name: root.selected ? "check" : "circle"
            size: 20
            color: root.selected ? Theme.accent : Theme.muted
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
