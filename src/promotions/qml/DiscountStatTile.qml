import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One figure of the Discounts page: a tinted icon, the value in large type, the label below.
Rectangle {
    id: root
    property string iconName
    property string label
    property int value: 0
    property color tint: Theme.discountPurple

    implicitWidth: 150
    implicitHeight: column.implicitHeight + 28
    radius: Theme.radiusTile
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: Theme.spacingS
        Rectangle {
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 11
            color: Theme.alpha(root.tint, Theme.isDark ? 0.24 : 0.12)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 18; color: root.tint }
        }
        Label {
            textFormat: Text.PlainText
            objectName: root.objectName.length > 0 ? root.objectName + "Value" : ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.value
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headlineSmall
            font.weight: Font.Black
            color: Theme.figureText
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.label
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelMedium
            color: Theme.figureLabel
        }
    }
}
