import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi

// The store failed its integrity check: a red card that stays over every page until the
// application closes, so the workshop backs up its data before it is written again.
Rectangle {
    id: root
    readonly property string message: Workshop.storeDamage.message

    visible: message.length > 0
    z: 90
    width: Math.min(640, (parent ? parent.width : 680) - 48)
    height: row.implicitHeight + 28
    radius: Theme.radiusXxl
    color: Theme.damageCard
    border.width: 1
    border.color: Theme.alpha(Theme.alert, 0.7)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: Theme.spacingXl
        AppIcon {
            name: "warning"
            size: 22
            color: Theme.alert
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                Layout.fillWidth: true
                text: Tr.t("البيانات تالفة", "The data is damaged")
                color: Theme.textOnAccent
                font.pixelSize: Theme.bodyMedium
                font.bold: true
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.message
                color: Theme.textOnAccent
                wrapMode: Text.WordWrap
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
