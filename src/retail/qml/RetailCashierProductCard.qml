import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One product of the cashier's list: its name, its stock and its place, and "Add". The
// outline turns to the accent on the line the keyboard stands on.
Rectangle {
    id: card
    required property double productId
    required property string name
    required property string stockText
    required property string locationText
    required property bool hasLocation
    required property int index
    property bool keyboardCurrent: false
    signal addRequested()

    objectName: "productCard"
    implicitHeight: productRow.implicitHeight + 24
    radius: Theme.radiusTile
    color: Theme.card
    border.width: card.keyboardCurrent ? 2 : 1
    border.color: card.keyboardCurrent ? Theme.accent : Theme.cardBorder
    RowLayout {
        id: productRow
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingXl
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: Theme.radiusL
            color: Theme.alpha(Theme.accent, 0.12)
            AppIcon { anchors.centerIn: parent; name: "package"; size: 20; color: Theme.accent }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: card.name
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
                text: card.stockText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: card.locationText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: card.hasLocation ? Theme.success : Theme.caution
            }
        }
        AppButton {
            objectName: "addToCartButton"
            iconName: "cart-plus"
            focusPolicy: Qt.NoFocus
            text: Tr.t("إضافة", "Add")
            onClicked: card.addRequested()
        }
    }
}
