import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The dollar and dinar calculator over a dark veil: it fades in while it grows to full size,
// and closes by its cross, a tap on the veil or Esc. It keeps the average rates it was opened
// with; a calculator starts afresh each time.
AppDialog {
    id: root
    property real sellRate: 0
    property real buyRate: 0

    function openWith(sell, buy) {
        root.sellRate = sell;
        root.buyRate = buy;
        root.open();
    }

    parent: Overlay.overlay
    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    focus: true
    width: Math.min(root.windowWidth - 24, 520)
    height: Math.min(root.windowHeight - 36, panel.implicitHeight)
    x: Math.round((root.windowWidth - width) / 2)
    y: Math.round((root.windowHeight - height) / 2)
    padding: 0
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.36)
        Accessible.name: Tr.t("إغلاق", "Close")
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 220; easing.type: Easing.OutCubic }
    }

    centred: false
    cornerRadius: Theme.cardRadius

    contentItem: Flickable {
        id: scroller
        objectName: "calculatorScroller"
        // A popup is not an item: the mirroring starts at its content.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        clip: true
        contentWidth: width
        contentHeight: panel.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: panel
            width: scroller.width
            padding: 16
            spacing: Theme.spacingXxl

            Item {
                width: panel.width - 2 * panel.padding
                height: 44
                Rectangle {
                    id: tile
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40; radius: Theme.radiusL
                    color: Theme.alpha(Theme.success, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "arrows-left-right"; size: 20; color: Theme.success }
                }
                Label {
                    objectName: "calculatorTitle"
                    anchors.left: tile.right
                    anchors.leftMargin: 12
                    anchors.right: closeButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("حاسبة التحويل", "Currency calculator")
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                PillIconButton {
                    id: closeButton
                    objectName: "calculatorCloseButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "x"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("إغلاق", "Close")
                    Accessible.name: tooltip
                    onClicked: root.close()
                    Keys.onReturnPressed: closeButton.clicked()
                    Keys.onEnterPressed: closeButton.clicked()
                }
            }

            Loader {
                objectName: "calculatorLoader"
                width: panel.width - 2 * panel.padding
                // The card lives only while the dialog is open, so each opening starts afresh.
                active: root.visible
                sourceComponent: TivranoCalculatorCard {}
                onLoaded: (item as TivranoCalculatorCard).begin(root.sellRate, root.buyRate)
            }
        }
    }
}
