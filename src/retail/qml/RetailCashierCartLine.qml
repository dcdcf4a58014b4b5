import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One line of the cashier's cart: the product, its price and place, the line total and the
// − quantity + steppers. The current line (the one + − Delete act on) is outlined in sky.
Rectangle {
    id: line
    required property double productId
    required property string name
    required property double quantity
    required property string priceText
    required property string lineTotalText
    required property string locationText
    required property bool hasLocation
    required property int index
    property bool current: false
    // A stepper was pressed: +1 or −1.
    signal quantityStepped(int delta)

    objectName: "cartLine"
    implicitHeight: lineRow.implicitHeight + 24
    radius: Theme.radiusTile
    color: Theme.card
    border.width: line.current ? 1.6 : 1
    border.color: line.current ? Theme.alpha(Theme.sky, 0.7) : Theme.cardBorder
    RowLayout {
        id: lineRow
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingXl
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: line.name
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: line.priceText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: line.locationText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: line.hasLocation ? Theme.success : Theme.caution
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "lineTotal"
            text: line.lineTotalText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleSmall
            font.weight: Font.Black
            color: Theme.accentDeep
        }
        RowLayout {
            spacing: Theme.spacingS
            PillIconButton {
                objectName: "minusButton"
                iconName: "x"
                focusPolicy: Qt.NoFocus
                tint: Theme.alert
                tooltip: "−"
                contentItem: Item { Label { anchors.centerIn: parent; text: "−"; font.pixelSize: Theme.titleMedium; font.weight: Font.Black; color: Theme.alert } }
                onClicked: line.quantityStepped(-1)
            }
            Label {
                textFormat: Text.PlainText
                objectName: "lineQuantity"
                Layout.minimumWidth: 30
                horizontalAlignment: Text.AlignHCenter
                text: String(line.quantity)
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
                color: Theme.titleText
            }
            PillIconButton {
                objectName: "plusButton"
                iconName: "plus"
                focusPolicy: Qt.NoFocus
                tooltip: "+"
                onClicked: line.quantityStepped(1)
            }
        }
    }
}
