import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// One tile of the settings page: a badge with the icon (or `leading`), the title over its
// one-line summary, and a chevron (or a spinner while `busy`). Tab reaches it; Return, Space
// or a tap runs `tapped`.
// The delegates and the badge reach their own control by id.
// qmllint disable unqualified
Item {
    id: root
    property string icon
    property string title
    property string subtitle
    property bool busy: false
    property Component leading: null
    signal tapped()

    implicitHeight: card.implicitHeight
    activeFocusOnTab: true
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: root.title

    BoxShadow {
        box: card
        radius: card.radius
        blur: 18
        offsetY: 6
        color: Theme.cardShadow
    }
    Rectangle {
        id: card
        width: parent.width
        implicitHeight: row.implicitHeight + 28
        radius: Theme.radiusTile
        color: area.containsMouse ? Theme.hover : Theme.card
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Theme.accent : Theme.cardBorder
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 14
            spacing: Theme.spacingXl
            Loader {
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: root.leading ? root.leading : iconBadge
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.title
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "tileSummary"
                    Layout.fillWidth: true
                    text: Tr.ordered(root.subtitle)
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Spinner {
                visible: root.busy
                size: 18
                strokeWidth: 2
            }
            AppIcon {
                visible: !root.busy
                name: "chevron-right"
                mirror: Tr.isRightToLeft
                size: 17
                color: Theme.muted
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.tapped()
        }
    }
    Component {
        id: iconBadge
        Rectangle {
            implicitWidth: 38
            implicitHeight: 38
            radius: Theme.radiusL
            color: Theme.alpha(Theme.accent, 0.12)
            AppIcon { anchors.centerIn: parent; name: root.icon; size: 20; color: Theme.accent }
        }
    }
}
