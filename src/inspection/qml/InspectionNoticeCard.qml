import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi

// The failure notice: a red-tinted box with the whole message over as many lines as it needs.
// The report's header uses it in amber (`caution`) to say the phone's output was cut.
Rectangle {
    id: root
    property string message
    property bool caution: false
    readonly property color tone: root.caution ? Theme.caution : Theme.danger

    implicitHeight: row.implicitHeight + 28
    radius: Theme.radiusXxl
    color: Theme.alpha(root.tone, Theme.isDark ? 0.16 : 0.08)
    border.width: 1
    border.color: Theme.alpha(root.tone, 0.35)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: Theme.spacingL
        InspectionIcon {
            Layout.alignment: Qt.AlignTop
            name: root.caution ? "info" : "octagon-alert"
            size: 22
            color: root.tone
        }
        Text {
            textFormat: Text.PlainText
            objectName: "noticeText"
            Layout.fillWidth: true
            text: root.message
            wrapMode: Text.Wrap
            color: root.caution ? Theme.text : Theme.noticeInk
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            horizontalAlignment: Text.AlignLeft
        }
    }
}
