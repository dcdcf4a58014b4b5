import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The spare-part field of the purchase, sale and damage forms: the chosen part's name and
// figures in one box that opens the host's picker. It keeps no choice of its own; the host's
// state gives every text, and the error line under the box shows the host's last check.
ColumnLayout {
    id: root
    property string title
    property string detail
    property string error
    property bool hasItem: false
    signal tapped()

    spacing: Theme.spacingXs

    Rectangle {
        id: box
        objectName: root.objectName.length > 0 ? root.objectName + "Box" : ""
        Layout.fillWidth: true
        implicitHeight: row.implicitHeight + 24
        radius: Theme.fieldRadius + 4
        color: area.containsMouse && root.enabled ? Theme.hover : Theme.fieldFill
        border.width: root.error.length > 0 || root.hasItem ? 1.6 : 1
        border.color: root.error.length > 0 ? Theme.alert
                    : root.hasItem ? Theme.success
                    : Theme.isDark ? Qt.lighter(Theme.surfaceBorder, 1.3) : Theme.surfaceBorder
        Behavior on border.color { ColorAnimation { duration: 160 } }
        activeFocusOnTab: root.enabled
        Keys.onReturnPressed: root.tapped()
        Keys.onSpacePressed: root.tapped()
        Accessible.role: Accessible.Button
        Accessible.name: root.title

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 12
            spacing: Theme.spacingXl
            Rectangle {
                Layout.preferredWidth: 42
                Layout.preferredHeight: 42
                radius: Theme.radiusL
                color: Theme.alpha(root.hasItem ? Theme.success : Theme.accent, Theme.isDark ? 0.22 : 0.12)
                AppIcon { anchors.centerIn: parent; name: "box"; size: 20; color: root.hasItem ? Theme.success : Theme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("القطعة", "Item")
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelSmall
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: root.objectName.length > 0 ? root.objectName + "Title" : ""
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: root.enabled ? Theme.text : Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyLarge
                    font.weight: Font.Bold
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: root.objectName.length > 0 ? root.objectName + "Detail" : ""
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.detail
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                }
            }
            AppIcon {
                name: root.enabled ? "search" : "lock"
                size: 20
                color: root.enabled ? Theme.success : Theme.muted
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            enabled: root.enabled
            cursorShape: Qt.PointingHandCursor
            onClicked: root.tapped()
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: root.objectName.length > 0 ? root.objectName + "Error" : ""
        Layout.fillWidth: true
        Layout.leftMargin: 12
        visible: root.error.length > 0
        horizontalAlignment: Text.AlignLeft
        text: root.error
        color: Theme.alert
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelMedium
    }
}
