import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// One product a location holds, in its details sheet.
Rectangle {
    id: root
    required property string name
    required property string kindLabel
    required property string barcodeText
    required property string quantityText
    required property string priceLabel
    required property string priceText

    implicitHeight: row.implicitHeight + 20
    radius: Theme.radiusXxl
    color: Theme.raised
    border.width: 1
    border.color: Theme.surfaceBorder

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 10
        spacing: Theme.spacingL
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 11
            color: Theme.alpha(Theme.accentDeep, Theme.isDark ? 0.22 : 0.12)
            AppIcon { anchors.centerIn: parent; name: "package"; size: 17; color: Theme.accentDeep }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.name
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.kindLabel + " • " + root.barcodeText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                color: Theme.textSecondary
            }
        }
        ColumnLayout {
            spacing: 1
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignRight
                text: "×" + root.quantityText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.ExtraBold
                color: Theme.accentDeep
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignRight
                text: root.priceLabel + ": " + root.priceText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                color: Theme.textSecondary
            }
        }
    }
}
