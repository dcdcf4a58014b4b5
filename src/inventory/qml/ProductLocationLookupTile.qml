import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// One product the finder found, with the place it is kept; a tap opens that place.
Rectangle {
    id: root
    required property string name
    required property string kindLabel
    required property string barcodeText
    required property string quantityText
    required property string priceLabel
    required property string priceText
    required property bool hasLocation
    required property double locationId
    required property string locationLabel
    signal openRequested(double locationId)

    readonly property color tone: root.hasLocation ? Theme.accentDeep : Theme.caution

    implicitHeight: row.implicitHeight + 24
    radius: Theme.radiusTile
    color: hover.hovered && root.hasLocation ? Theme.hover : Theme.raised
    border.width: root.activeFocus ? 2 : 1
    border.color: root.activeFocus ? Theme.accent : Theme.surfaceBorder
    activeFocusOnTab: root.hasLocation

    function open() {
        if (root.hasLocation)
            root.openRequested(root.locationId)
    }
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    TapHandler { onTapped: root.open() }
    HoverHandler { id: hover; cursorShape: root.hasLocation ? Qt.PointingHandCursor : Qt.ArrowCursor }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingXl
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: Theme.radiusL
            color: Theme.alpha(root.tone, Theme.isDark ? 0.22 : 0.13)
            AppIcon { anchors.centerIn: parent; name: root.hasLocation ? "map-pin" : "help-circle"; size: 19; color: root.tone }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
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
            Label {
                textFormat: Text.PlainText
                objectName: "lookupLocation"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("الموقع", "Location") + ": " + root.locationLabel
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.Bold
                color: root.tone
            }
        }
        ColumnLayout {
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignRight
                text: Tr.t("الكمية", "Qty") + ": " + root.quantityText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.Bold
                color: Theme.text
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
        AppIcon {
            visible: root.hasLocation
            name: "chevron-right"
            mirror: Tr.isRightToLeft
            size: 18
            color: Theme.muted
        }
    }
}
