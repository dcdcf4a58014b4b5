import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One row of the country and currency sheets: the leading element, title and subtitle, and a
// filled check on a current row, which is tinted with the accent.
ItemDelegate {
    id: row
    property string title
    property string subtitle
    property int titleWeight: Font.Bold
    property bool current: false
    property Component leading: null
    signal chosen()

    width: ListView.view ? ListView.view.width : 0
    highlighted: ListView.isCurrentItem
    onClicked: row.chosen()
    Keys.onReturnPressed: row.chosen()
    Keys.onEnterPressed: row.chosen()
    background: Rectangle {
        radius: Theme.radiusXxl
        color: row.current ? Theme.alpha(Theme.accent, 0.08) : (row.hovered ? Theme.hover : Theme.raised)
        border.width: row.visualFocus || row.highlighted ? 2 : 0
        border.color: Theme.accent
    }
    contentItem: RowLayout {
        spacing: Theme.spacingXl
        Loader {
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: row.leading
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                objectName: "regionRowTitle"
                Layout.fillWidth: true
                text: row.title
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: row.titleWeight
                color: Theme.text
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.subtitle
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        Rectangle {
            objectName: "regionRowCurrentMark"
            visible: row.current
            implicitWidth: 24
            implicitHeight: 24
            radius: Theme.radiusL
            color: Theme.accent
            AppIcon { anchors.centerIn: parent; name: "check"; size: 15; color: Theme.onColour }
        }
    }
}
