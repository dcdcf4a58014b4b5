import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// The support sheet: a handle, the headphones title with its close button, and the feedback
// form, scrolling, over 90 % of the window's height.
AppPage {
    id: root
    objectName: "supportPage"
    background: Rectangle { color: Theme.scrim }

    Rectangle {
        id: sheet
        objectName: "supportSheet"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 860)
        height: parent.height * 0.9
        radius: 24
        color: Theme.background

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: Theme.spacingL
            SheetHandle { Layout.alignment: Qt.AlignHCenter }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                AppIcon { name: "headphones"; size: 22; color: Theme.accent }
                Text {
                    Layout.fillWidth: true
                    text: Tr.t("الدعم", "Support")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignLeft
                }
                PillIconButton {
                    objectName: "supportCloseButton"
                    iconName: "x"
                    tooltip: Tr.t("إغلاق", "Close")
                    onClicked: root.close()
                }
            }
            Flickable {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: panel.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                FeedbackRequestsPanel {
                    id: panel
                    objectName: "supportPanel"
                    width: scroller.width
                    embeddedInShell: false
                }
            }
        }
    }
    Keys.onEscapePressed: root.close()
}
