pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The strip above the sections that names them: labels only.
Rectangle {
    id: strip
    Layout.fillWidth: true
    implicitHeight: overview.implicitHeight + 20
    radius: Theme.radiusTile
    color: Theme.isDark ? Theme.raised : Theme.alpha(Theme.accent, 0.06)
    border.width: 1
    border.color: Theme.isDark ? Theme.surfaceBorder : Theme.alpha(Theme.accent, 0.18)
    Flow {
        id: overview
        anchors.fill: parent
        anchors.margins: 10
        spacing: Theme.spacingM
        Repeater {
            model: [
                {ar: "العميل", en: "Customer", icon: "users"},
                {ar: "الجهاز", en: "Device", icon: "smartphone"},
                {ar: "المالية", en: "Financial", icon: "wallet"},
                {ar: "المواعيد", en: "Dates", icon: "calendar"},
                {ar: "الضمان", en: "Warranty", icon: "shield-check"},
                {ar: "الفنيين", en: "Technician", icon: "wrench"},
                {ar: "القفل", en: "Lock", icon: "lock"},
                {ar: "الصور", en: "Photos", icon: "layers"}
            ]
            delegate: Rectangle {
                id: overviewPill
                required property var modelData
                implicitWidth: pill.implicitWidth + 24
                implicitHeight: 32
                radius: Theme.radiusXxl
                color: Theme.card
                border.width: 1
                border.color: Theme.surfaceBorder
                RowLayout {
                    id: pill
                    anchors.centerIn: parent
                    spacing: Theme.spacingS
                    AppIcon { name: overviewPill.modelData.icon; size: 14; color: Theme.accent }
                    Label {
                        textFormat: Text.PlainText
                        text: Tr.t(overviewPill.modelData.ar, overviewPill.modelData.en)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelMedium
                        font.weight: Font.DemiBold
                        color: Theme.textSecondary
                    }
                }
            }
        }
    }
}
