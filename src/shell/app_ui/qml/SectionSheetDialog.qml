import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// A settings section in a dismissible dialog: its icon and title, "Close", the section
// scrolling beneath. The section is a component so that it lives only while the dialog does.
Popup {
    id: root
    property string iconName: "settings"
    property string title
    property Component section: null

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The box's rule lives in C++ (UiRules): 32 from the sides, 28 from top and bottom.
    readonly property size box: UiRules.sectionSheetSize(windowWidth, windowHeight)
    width: box.width
    height: box.height
    x: Math.round((windowWidth - width) / 2)
    y: Math.round((windowHeight - height) / 2)
    padding: 0

    background: Rectangle {
        radius: Theme.cardRadius
        color: Theme.card
        border.color: Theme.cardBorder
    }

    contentItem: ColumnLayout {
        spacing: 0
        // A popup is no item: the mirroring starts at its content.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.gapLarge
            spacing: Theme.gap + 4
            Rectangle {
                width: 38; height: 38; radius: Theme.radiusL
                color: Theme.alpha(Theme.accent, 0.14)
                AppIcon { anchors.centerIn: parent; name: root.iconName; size: 19; color: Theme.accent }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "sectionSheetTitle"
                Layout.fillWidth: true
                text: root.title
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            PillIconButton {
                objectName: "sectionSheetCloseButton"
                iconName: "x-circle"
                tooltip: Tr.t("إغلاق", "Close")
                Accessible.name: Tr.t("إغلاق", "Close")
                onClicked: root.close()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
        Flickable {
            id: scroller
            objectName: "sectionSheetScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 14 + 20
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Loader {
                id: body
                objectName: "sectionSheetBody"
                x: 18
                y: 14
                width: scroller.width - 36
                active: root.visible
                sourceComponent: root.section
            }
        }
    }
}
