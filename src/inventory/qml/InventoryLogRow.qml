pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// One row of a log (purchase, damage, sale): an icon in its colour, a title and its lines,
// an optional red tag, and at the end the date and the row's end text, with a sale's print
// and return actions.
SoftCard {
    id: root
    property string iconName
    property color tint: Theme.accent
    property string title
    property var lines: []
    property string tagText
    property var endTexts: []
    property color endTint: Theme.textSecondary
    property bool showPrint: false
    property bool showReturn: false
    signal printRequested()
    signal returnRequested()

    padding: 12
    contentItem: RowLayout {
        spacing: Theme.spacingL
        Rectangle {
            Layout.preferredWidth: 38
            Layout.preferredHeight: 38
            Layout.alignment: Qt.AlignTop
            radius: Theme.radiusL
            color: Theme.alpha(root.tint, 0.14)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 19; color: root.tint }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.title
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
                elide: Text.ElideRight
            }
            Repeater {
                model: root.lines
                delegate: Label {
                    textFormat: Text.PlainText
                    required property string modelData
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: modelData
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                visible: root.tagText.length > 0
                implicitWidth: tag.implicitWidth + 14
                implicitHeight: 22
                radius: 11
                color: Theme.alpha(Theme.alert, 0.12)
                Label {
                    id: tag
                    textFormat: Text.PlainText
                    objectName: "returnedTag"
                    anchors.centerIn: parent
                    text: root.tagText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelSmall
                    font.weight: Font.Bold
                    color: Theme.alert
                }
            }
        }
        ColumnLayout {
            Layout.preferredWidth: 140
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spacingXs
            Repeater {
                model: root.endTexts
                delegate: Label {
                    textFormat: Text.PlainText
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: modelData
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: index === 0 ? Theme.labelSmall : Theme.bodySmall
                    font.weight: index === 0 ? Font.Normal : Font.Bold
                    color: index === 0 ? Theme.muted : root.endTint
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                visible: root.showPrint || root.showReturn
                spacing: Theme.spacingS
                PillIconButton { objectName: "printSaleAction"; visible: root.showPrint; iconName: "printer"; tint: Theme.sky; tooltip: Tr.t("طباعة", "Print"); onClicked: root.printRequested() }
                PillIconButton { objectName: "returnSaleAction"; visible: root.showReturn; iconName: "undo"; tint: Theme.alert; tooltip: Tr.t("مرتجع", "Return"); onClicked: root.returnRequested() }
            }
        }
    }
}
