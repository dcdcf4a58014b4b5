import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: root
    width: 1366
    height: 820
    visible: true
    title: "Korvanta"
    color: "#f4f6f8"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Korvanta"
            font.pixelSize: 40
            font.weight: Font.Bold
            color: "#10b981"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "كورفانتا لإدارة ورش صيانة الهواتف"
            font.pixelSize: 20
            color: "#1f2430"
        }
    }
}
