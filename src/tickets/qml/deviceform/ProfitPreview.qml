pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Tickets

// What the repair is expected to earn, in the tone of gain or loss.
Rectangle {
    id: profitBox
    required property DeviceFormState deviceForm
    // The state's map, held untyped so that its keys read as plain members.
    readonly property var profit: deviceForm.pricing.profitPreview
    objectName: "profitPreview"
    Layout.fillWidth: true
    visible: !!profitBox.profit.visible
    readonly property color tone: profitBox.profit.tone === "loss" ? Theme.danger
                                 : profitBox.profit.tone === "profit" ? Theme.success : Theme.muted
    implicitHeight: 56
    radius: Theme.radiusXl
    color: Theme.alpha(tone, 0.10)
    border.width: 1
    border.color: Theme.alpha(tone, 0.4)
    Behavior on color { ColorAnimation { duration: 180 } }
    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingL
        AppIcon {
            name: profitBox.profit.tone === "loss" ? "warning" : "bar-chart"
            size: 20
            color: profitBox.tone
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: profitBox.profit.title || ""
            font.weight: Font.Bold
            color: profitBox.tone
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            textFormat: Text.PlainText
            text: profitBox.profit.amountText || ""
            font.weight: Font.Bold
            font.pixelSize: Theme.titleSmall
            color: profitBox.tone
        }
    }
}
