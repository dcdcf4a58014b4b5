pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The custom colour: a preview band with the HEX text, hue, saturation and brightness
// sliders, and a HEX field; Apply hands the opaque ARGB value on, Cancel hands nothing.
// The working colour is one HSV value; a grey's hue is 0, as the HSV conversion gives it.
Popup {
    id: root
    property string title
    property color initialColor: Theme.accent
    signal applied(double argb)

    property real hue: 0
    property real saturation: 0
    property real brightness: 0
    readonly property color chosen: Qt.hsva(hue / 360, saturation, brightness, 1)
    readonly property string chosenHex: UiRules.hexColorText(UiRules.opaqueArgb(chosen))

    // The working colour from an RGB colour.
    function load(c) {
        hue = Math.max(0, c.hsvHue) * 360
        saturation = c.hsvSaturation
        brightness = c.hsvValue
    }
    // A slider moved: the colour with that component, converted, and the field rewritten.
    function setColor(c) {
        load(c)
        hexField.text = UiRules.hexColorText(UiRules.opaqueArgb(c))
        hexField.cursorPosition = hexField.text.length
    }
    onAboutToShow: setColor(initialColor)

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(420 + 2 * padding, windowWidth - 32)
    x: Math.round((windowWidth - width) / 2)
    y: Math.round((windowHeight - height) / 2)
    padding: Theme.gapLarge + 4

    background: Rectangle {
        radius: Theme.cardRadius
        color: Theme.card
        border.color: Theme.cardBorder
    }

    component SliderRow: ColumnLayout {
        id: sliderRow
        property string key
        property string label
        property real value
        property real min: 0
        property real max: 100
        property color tint
        signal moved(real value)
        Layout.fillWidth: true
        spacing: Theme.spacingXxs
        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: sliderRow.label
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                textFormat: Text.PlainText
                objectName: sliderRow.key + "Value"
                text: Math.round(sliderRow.value)
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
            }
        }
        Slider {
            id: slider
            objectName: sliderRow.key + "Slider"
            Layout.fillWidth: true
            from: sliderRow.min
            to: sliderRow.max
            value: Math.max(sliderRow.min, Math.min(sliderRow.max, sliderRow.value))
            onMoved: sliderRow.moved(slider.value)
            palette.dark: sliderRow.tint
            palette.highlight: sliderRow.tint
        }
    }

    contentItem: ColumnLayout {
        spacing: Theme.gap + 4
        // A popup is no item: the mirroring starts at its content.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        Text {
            textFormat: Text.PlainText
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
            implicitHeight: 76
            radius: Theme.fieldRadius + 4
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: root.chosen }
                GradientStop { position: 1; color: UiRules.towardBlack(root.chosen, 0.26) }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "customColourHex"
                anchors.centerIn: parent
                text: root.chosenHex
                color: Theme.onColour
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Bold
            }
        }
        SliderRow {
            tint: root.chosen
            key: "hue"
            label: Tr.t("درجة اللون", "Hue")
            value: root.hue
            max: 360
            onMoved: (v) => root.setColor(Qt.hsva(v / 360, root.saturation, root.brightness, 1))
        }
        SliderRow {
            tint: root.chosen
            key: "saturation"
            label: Tr.t("التشبع", "Saturation")
            value: root.saturation * 100
            onMoved: (v) => root.setColor(Qt.hsva(root.hue / 360, v / 100, root.brightness, 1))
        }
        SliderRow {
            tint: root.chosen
            key: "brightness"
            label: Tr.t("الإضاءة", "Brightness")
            value: root.brightness * 100
            onMoved: (v) => root.setColor(Qt.hsva(root.hue / 360, root.saturation, v / 100, 1))
        }
        TextField {
            id: hexField
            objectName: "hexField"
            Layout.fillWidth: true
            LayoutMirroring.enabled: false
            placeholderText: Tr.t("كود اللون HEX", "HEX color")
            inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
            font.family: Theme.fontFamily
            color: Theme.text
            leftPadding: 36
            onTextEdited: {
                const value = UiRules.parseHexColor(text)
                if (value >= 0)
                    root.load(Qt.color(UiRules.hexColorText(value)))
            }
            background: Rectangle {
                implicitHeight: 44
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.width: hexField.activeFocus ? 2 : 1
                border.color: hexField.activeFocus ? Theme.accent : Theme.surfaceBorder
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                text: "#"
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyLarge
                font.weight: Font.Bold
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
                iconName: "check"
                onClicked: {
                    root.applied(UiRules.opaqueArgb(root.chosen))
                    root.close()
                }
            }
        }
    }
}
