import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// One location of the page: its name, code, status and description, the number of products
// it holds, and its four actions. Tapping the card opens its details.
SoftCard {
    id: root
    required property double locationId
    required property string name
    required property string codeText
    required property string description
    required property bool isActive
    required property string statusText
    required property string linkedText

    signal openRequested()
    signal printRequested()
    signal editRequested()
    signal deleteRequested()

    readonly property color tone: root.isActive ? Theme.accentDeep : Theme.standardGrey

    padding: 16
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: root.openRequested()
    Keys.onEnterPressed: root.openRequested()

    contentItem: Item {
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight

        // Under the content, over the padding too: the buttons on top keep their own presses.
        MouseArea {
            anchors.fill: parent
            anchors.margins: -root.padding
            cursorShape: Qt.PointingHandCursor
            onClicked: root.openRequested()
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -root.padding
            radius: 24
            color: "transparent"
            border.width: root.activeFocus ? 2 : 0
            border.color: Theme.accent
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            spacing: Theme.spacingXl

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXl
                Rectangle {
                    Layout.preferredWidth: 46
                    Layout.preferredHeight: 46
                    radius: Theme.radiusXl
                    color: Theme.alpha(root.tone, Theme.isDark ? 0.22 : 0.12)
                    AppIcon { anchors.centerIn: parent; name: "map"; size: 22; color: root.tone }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs
                    Label {
                        textFormat: Text.PlainText
                        objectName: "locationName"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: root.name
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.ExtraBold
                        color: Theme.titleText
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: root.codeText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelMedium
                        font.weight: Font.DemiBold
                        color: Theme.textSecondary
                    }
                }
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: status.implicitWidth + 20
                    implicitHeight: status.implicitHeight + 8
                    radius: height / 2
                    color: Theme.alpha(root.tone, Theme.isDark ? 0.22 : 0.12)
                    Label {
                        id: status
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: root.statusText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelSmall
                        font.weight: Font.Bold
                        color: root.tone
                    }
                }
            }

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.description.length > 0
                horizontalAlignment: Text.AlignLeft
                text: root.description
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.textSecondary
            }

            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                AppIcon { name: "package"; size: 16; color: root.tone }
                Label {
                    textFormat: Text.PlainText
                    objectName: "linkedCountText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.linkedText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.Bold
                    color: root.tone
                }
                PillIconButton {
                    objectName: "printLabelButton"
                    iconName: "printer"
                    tint: Theme.accentDeep
                    tooltip: Tr.t("طباعة ليبل", "Print label")
                    Accessible.name: tooltip
                    onClicked: root.printRequested()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                PillIconButton {
                    objectName: "editButton"
                    iconName: "pencil"
                    tint: Theme.sky
                    tooltip: Tr.t("تعديل", "Edit")
                    Accessible.name: tooltip
                    onClicked: root.editRequested()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                PillIconButton {
                    objectName: "deleteButton"
                    iconName: "trash"
                    tint: Theme.alert
                    tooltip: Tr.t("حذف", "Delete")
                    Accessible.name: tooltip
                    onClicked: root.deleteRequested()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }
    }
}
