pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Printing

// The on-screen look of a stock barcode label in the print sheet. Shows; never prints.
Rectangle {
    id: root
    property string name
    property string code
    property string priceText
    property bool isDark: Theme.isDark

    objectName: "barcodeLabelPreview"
    implicitHeight: card.height + 32
    radius: 20
    color: isDark ? Theme.alpha(Theme.onColour, 0.05) : Theme.alpha(Theme.accent, 0.07)

    BarcodeLabelPreviewState {
        id: label
        name: root.name
        code: root.code
        priceText: root.priceText
        language: Workshop.settings.regional.appLanguage
    }

    // A soft shadow under the card: a few widening translucent rims, lighter outwards.
    Repeater {
        model: 3
        Rectangle {
            id: rim
            required property int index
            x: card.x - (rim.index + 1)
            y: card.y - (rim.index + 1) + 3
            width: card.width + 2 * (rim.index + 1)
            height: card.height + 2 * (rim.index + 1)
            radius: card.radius + rim.index + 1
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, root.isDark ? 0.22 - 0.06 * rim.index : 0.10 - 0.03 * rim.index)
        }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: 280
        height: column.implicitHeight + 28
        radius: Theme.radiusXl
        color: Theme.paper
        border.color: Theme.paperEdge

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 14
            spacing: Theme.spacingS
            Text {
                textFormat: Text.PlainText
                objectName: "barcodeLabelName"
                Layout.fillWidth: true
                text: label.displayName
                color: Theme.paperTitleInk
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                objectName: "barcodeLabelPrice"
                Layout.fillWidth: true
                text: label.priceLine
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            BarcodePreviewStrip {
                objectName: "barcodeLabelBars"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                hasCode: label.hasCode
            }
            Text {
                objectName: "barcodeLabelCode"
                Layout.fillWidth: true
                LayoutMirroring.enabled: false
                text: label.displayCode
                textFormat: Text.PlainText
                color: label.hasCode ? Theme.paperInk : Theme.caution
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                font.letterSpacing: 0.5
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
