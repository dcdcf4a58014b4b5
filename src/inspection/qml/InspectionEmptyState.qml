import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi

// Before the first report: what to do on the phone.
SoftCard {
    id: root
    padding: 24

    ColumnLayout {
        width: root.availableWidth
        spacing: Theme.spacingXl
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 64; height: 64; radius: Theme.radiusTile
            color: Theme.alpha(Theme.inspectionBlue, Theme.isDark ? 0.18 : 0.10)
            InspectionIcon { anchors.centerIn: parent; name: "smartphone"; size: 32; color: Theme.inspectionBlue }
        }
        Text {
            objectName: "emptyHeading"
            Layout.fillWidth: true
            text: Tr.t("وصل جهاز Android وابدأ الفحص", "Connect an Android device and start scanning")
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: Tr.t("تأكد من تفعيل USB Debugging والموافقة على رسالة السماح من الهاتف. ستظهر أقسام الفحص هنا كبطاقات منظمة.",
                       "Make sure USB Debugging is enabled and the phone authorization prompt is accepted. Check sections will appear here as organized cards.")
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
