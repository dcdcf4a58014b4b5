import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The quotes page's header on a green gradient: the dollar tile, "Tivrano" and the line with
// the newest price's time, then the calculator button (while the section may be shown) and
// the refresh button, which shows a clock and cannot be pressed while a load runs.
Rectangle {
    id: root
    property string subtitle
    property bool loading: false
    property bool showCalculator: false
    signal refreshRequested()
    signal calculatorRequested()

    implicitHeight: Math.max(64, texts.implicitHeight) + 36
    radius: Theme.radiusDialog
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Theme.quotesBandStart }
        GradientStop { position: 1; color: Theme.quotesBandEnd }
    }

    Rectangle {
        id: tile
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 52; height: 52; radius: Theme.radiusXxl
        color: Theme.alpha(Theme.onColour, 0.18)
        AppIcon { anchors.centerIn: parent; name: "dollar-coin"; size: 26; color: Theme.onColour }
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 14
        anchors.right: buttons.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXs
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("تيفرانو", "Tivrano")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLarge
            font.weight: Font.Black
            color: Theme.onColour
            elide: Text.ElideRight
        }
        Label {
            textFormat: Text.PlainText
            objectName: "headerSubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: root.subtitle
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.alpha(Theme.onColour, 0.86)
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingL
        PillIconButton {
            id: calculatorButton
            objectName: "calculatorButton"
            visible: root.showCalculator
            iconName: "arrows-left-right"
            tint: Theme.onColour
            tooltip: Tr.t("حاسبة التحويل", "Calculator")
            Accessible.name: tooltip
            onClicked: root.calculatorRequested()
            Keys.onReturnPressed: calculatorButton.clicked()
            Keys.onEnterPressed: calculatorButton.clicked()
        }
        PillIconButton {
            id: refreshButton
            objectName: "refreshButton"
            iconName: root.loading ? "clock" : "refresh"
            enabled: !root.loading
            tint: Theme.onColour
            tooltip: Tr.t("تحديث", "Refresh")
            Accessible.name: tooltip
            onClicked: root.refreshRequested()
            Keys.onReturnPressed: refreshButton.clicked()
            Keys.onEnterPressed: refreshButton.clicked()
        }
    }
}
