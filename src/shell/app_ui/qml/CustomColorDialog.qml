pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The custom colour: hue, saturation and brightness, or a HEX text; Apply hands the opaque
// ARGB value on, Cancel hands nothing.
Popup {
    id: root
    property string title
    property color initialColor: Theme.accent
    signal applied(double argb)

    property real hue: 0
    property real saturation: 0
    property real brightness: 0
    readonly property color chosen: Qt.hsva(hue / 360, saturation / 100, brightness / 100, 1)

    function load(c) {
        hue = Math.max(0, c.hsvHue) * 360
        saturation = c.hsvSaturation * 100
        brightness = c.hsvValue * 100
    }
    function hexOf(c) {
        return c.toString().substring(1).toUpperCase()
    }
    onAboutToShow: load(initialColor)

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(420, windowWidth - 32)
    x: Math.round((windowWidth - width) / 2)
    y: Math.round((windowHeight - height) / 2)
    padding: Theme.gapLarge + 4

    background: Rectangle {
        radius: Theme.cardRadius
        color: Theme.card
        border.color: Theme.cardBorder
    }

    contentItem: ColumnLayout {
        spacing: Theme.gap + 4
        // A popup is no item: the mirroring starts at its content.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        Text {
            Layout.fillWidth: true
            text: root.title
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignLeft
        }
        Rectangle {
            objectName: "customColourSample"
            Layout.fillWidth: true
            implicitHeight: 56
            radius: Theme.fieldRadius + 4
            color: root.chosen
        }
        Repeater {
            model: [
                { key: "hue", label: Tr.t("الصبغة", "Hue"), to: 360 },
                { key: "saturation", label: Tr.t("التشبع", "Saturation"), to: 100 },
                { key: "brightness", label: Tr.t("السطوع", "Brightness"), to: 100 }
            ]
            delegate: RowLayout {
                id: sliderRow
                required property var modelData
                Layout.fillWidth: true
                spacing: Theme.gap
                Text {
                    Layout.preferredWidth: 90
                    text: sliderRow.modelData.label
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    horizontalAlignment: Text.AlignLeft
                }
                Slider {
                    objectName: sliderRow.modelData.key + "Slider"
                    Layout.fillWidth: true
                    from: 0
                    to: sliderRow.modelData.to
                    value: root[sliderRow.modelData.key]
                    onMoved: root[sliderRow.modelData.key] = value
                }
                Text {
                    Layout.preferredWidth: 36
                    text: Math.round(root[sliderRow.modelData.key])
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.gap
            Text {
                Layout.preferredWidth: 90
                text: Tr.t("لون HEX", "HEX color")
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                horizontalAlignment: Text.AlignLeft
            }
            TextField {
                id: hexField
                objectName: "hexField"
                Layout.fillWidth: true
                LayoutMirroring.enabled: false
                text: root.hexOf(root.chosen)
                font.family: Theme.fontFamily
                color: Theme.text
                validator: RegularExpressionValidator { regularExpression: /#?[0-9A-Fa-f]{6}/ }
                onTextEdited: if (acceptableInput) root.load(Qt.color("#" + text.replace("#", "")))
                background: Rectangle { radius: Theme.fieldRadius; color: Theme.fieldFill }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.gap
            spacing: Theme.gap
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "customColourCancel"
                outlined: true
                text: Tr.t("إلغاء", "Cancel")
                onClicked: root.close()
            }
            AppButton {
                objectName: "customColourApply"
                text: Tr.t("تطبيق", "Apply")
                onClicked: {
                    const c = root.chosen
                    root.applied(0xFF000000 + Math.round(c.r * 255) * 65536 + Math.round(c.g * 255) * 256 + Math.round(c.b * 255))
                    root.close()
                }
            }
        }
    }
}
