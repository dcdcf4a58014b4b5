import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// A provider's brand in a 92 × 42 box: the card marks, ZainCash, USDT, Binance Pay, or a
// generic payment icon. The pictures are drawn for this application.
Item {
    id: root
    property string providerId
    property string brand: "generic"

    objectName: "tools_store_payment_brand_" + root.providerId
    implicitWidth: 92
    implicitHeight: 42

    Row {
        anchors.centerIn: parent
        spacing: Theme.spacingS
        visible: root.brand === "cards"
        LayoutMirroring.enabled: false
        Accessible.name: "Mastercard and Visa"
        Repeater {
            model: [{file: "mastercard_logo.svg", width: 34}, {file: "visa_logo.svg", width: 42}]
            delegate: Rectangle {
                required property var modelData
                width: modelData.width
                height: 24
                radius: 5
                color: ToolsStorePalette.brandTile
                border.width: 1
                border.color: ToolsStorePalette.brandFrame
                Image {
                    anchors.fill: parent
                    anchors.margins: 3
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/Korvanta/ToolsStore/images/payment/" + parent.modelData.file
                    sourceSize.height: 36
                }
            }
        }
    }
    Image {
        anchors.centerIn: parent
        visible: root.brand === "zaincash"
        width: 38
        height: 38
        source: visible ? "qrc:/Korvanta/ToolsStore/images/payment/zaincash_logo.png" : ""
        Accessible.name: "ZainCash"
    }
    Row {
        anchors.centerIn: parent
        visible: root.brand === "usdt"
        spacing: 5
        LayoutMirroring.enabled: false
        Image {
            width: 27
            height: 27
            source: parent.visible ? "qrc:/Korvanta/ToolsStore/images/payment/tether_usdt_logo.svg" : ""
            sourceSize.width: 54
            sourceSize.height: 54
            Accessible.name: "Tether USDT"
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "USDT"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLarge
            font.weight: Font.Black
            color: ToolsStorePalette.price
        }
    }
    Row {
        anchors.centerIn: parent
        visible: root.brand === "binance"
        spacing: 5
        LayoutMirroring.enabled: false
        Rectangle {
            width: 28
            height: 28
            radius: 7
            color: ToolsStorePalette.brandYellow
            Accessible.name: "Binance Pay"
            Image {
                anchors.centerIn: parent
                width: 18
                height: 18
                source: parent.parent.visible ? "qrc:/Korvanta/ToolsStore/images/payment/binance_logo.svg" : ""
                sourceSize.width: 36
                sourceSize.height: 36
            }
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Pay"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLarge
            font.weight: Font.Black
            color: Theme.text
        }
    }
    AppIcon {
        anchors.centerIn: parent
        visible: root.brand === "generic"
        name: "credit-card"
        size: 24
        color: Theme.muted
    }
}
