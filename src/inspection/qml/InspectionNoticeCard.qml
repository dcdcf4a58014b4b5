import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi

// The failure notice: a red-tinted box with the whole message over as many lines as it needs.
Rectangle {
    id: root
    property string message

    implicitHeight: row.implicitHeight + 28
    radius: 16
    color: Theme.alpha(Theme.danger, Theme.isDark ? 0.16 : 0.08)
    border.width: 1
    border.color: Theme.alpha(Theme.danger, 0.35)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10
        InspectionIcon {
            Layout.alignment: Qt.AlignTop
            name: "octagon-alert"
            size: 22
            color: Theme.danger
        }
        Text {
            textFormat: Text.PlainText
            objectName: "noticeText"
            Layout.fillWidth: true
            text: root.message
            wrapMode: Text.Wrap
            color: Theme.noticeInk
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            horizontalAlignment: Text.AlignLeft
        }
    }
}
