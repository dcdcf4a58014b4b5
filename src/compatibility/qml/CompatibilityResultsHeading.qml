import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The count of records received and the query, with a thin progress line while a search runs.
Column {
    id: root
    property string countText
    property string queryText
    property bool loading: false
    spacing: Theme.spacingM
    Row {
        width: parent.width
        spacing: Theme.spacingL
        Rectangle {
            width: 30; height: 30; radius: 15
            color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.14)
            anchors.verticalCenter: parent.verticalCenter
            AppIcon { anchors.centerIn: parent; name: "check"; size: 16; color: Theme.success }
        }
        Column {
            width: parent.width - 40
            anchors.verticalCenter: parent.verticalCenter
            Label {
                textFormat: Text.PlainText
                objectName: "resultsCount"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: root.countText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.Black
                color: Theme.titleText
            }
            Label {
                textFormat: Text.PlainText
                width: parent.width
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                text: root.queryText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.muted
            }
        }
    }
    ProgressBar {
        visible: root.loading
        width: parent.width
        height: 2
        indeterminate: true
    }
}
