pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Whatsapp

// The message templates in two groups: pick a group, then a template; its tile says what it
// is for and opens the editor.
WhatsappCard {
    id: root
    objectName: "templatesPanel"
    spacing: Theme.spacingXxl

    WhatsappTemplatesPanelState {
        id: panel
        operations: WhatsappOps
    }

    Row {
        width: parent.width
        spacing: Theme.spacingXl
        Rectangle {
            width: 44
            height: 44
            radius: Theme.radiusXl
            color: Qt.rgba(0.071, 0.549, 0.494, 0.14)
            AppIcon { anchors.centerIn: parent; name: "message-circle"; size: 22; color: "#128C7E" }
        }
        Column {
            width: parent.width - 56
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingXxs
            Text {
                width: parent.width
                text: Tr.t("قوالب رسائل واتساب", "WhatsApp message templates")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textTitleSmall
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: Tr.t("عدّل رسائل العملاء لكل مهمة في التطبيق.", "Edit the customer messages for each app task.")
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
    }

    // The two groups.
    Rectangle {
        width: parent.width
        height: 50
        radius: Theme.radiusXl
        color: Theme.isDark ? Qt.rgba(1.000, 1.000, 1.000, 0.05) : Theme.alpha(Theme.slate, 0.08)
        Row {
            x: 4
            y: 4
            Repeater {
                model: [
                    {icon: "wrench", label: Tr.t("حالات الصيانة", "Maintenance statuses"), count: panel.maintenanceCount},
                    {icon: "sparkles", label: Tr.t("رسائل أخرى", "Other messages"), count: panel.otherCount}
                ]
                delegate: AbstractButton {
                    id: tab
                    required property var modelData
                    required property int index
                    objectName: "groupTab" + index
                    readonly property bool current: panel.group === tab.index
                    readonly property color tone: tab.current ? "#0F766E" : Theme.slate
                    width: (root.width - 2 * root.padding - 8) / 2
                    height: 42
                    activeFocusOnTab: true
                    Accessible.name: tab.modelData.label
                    onClicked: panel.group = tab.index
                    Keys.onReturnPressed: panel.group = tab.index
                    background: Rectangle {
                        radius: 11
                        color: tab.current ? (Theme.isDark ? Qt.rgba(1.000, 1.000, 1.000, 0.12) : Theme.card) : "transparent"
                        border.width: tab.activeFocus ? 2 : 0
                        border.color: "#0F766E"
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, tab.width - 16)
                            spacing: Theme.spacingM
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: tab.modelData.icon; size: 17; color: tab.current ? "#0F766E" : Theme.textSecondary }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, tab.width - 90)
                                text: tab.modelData.label
                                elide: Text.ElideRight
                                color: tab.current ? "#0F766E" : Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                                Behavior on color { ColorAnimation { duration: 200 } }
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(22, countText.implicitWidth + 12)
                                height: 22
                                radius: 11
                                color: Theme.alpha(tab.tone, 0.15)
                                Text {
                                    id: countText
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: tab.modelData.count
                                    color: tab.current ? "#0F766E" : Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textCaption
                                    font.weight: Font.Bold
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The templates of the group.
    Flickable {
        width: parent.width
        height: 44
        contentWidth: chipRow.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: chipRow
            spacing: Theme.spacingM
            Repeater {
                model: panel.chips
                delegate: AbstractButton {
                    id: chip
                    required property var modelData
                    objectName: "templateChip_" + chip.modelData.id
                    height: 40
                    width: chipContent.implicitWidth + 28
                    activeFocusOnTab: true
                    Accessible.name: chip.modelData.title
                    onClicked: panel.selectTemplate(chip.modelData.id)
                    Keys.onReturnPressed: panel.selectTemplate(chip.modelData.id)
                    background: Rectangle {
                        radius: 20
                        color: chip.modelData.selected ? "#075E54"
                                                       : (Theme.isDark ? Qt.rgba(1.000, 1.000, 1.000, 0.06) : Theme.card)
                        border.width: chip.modelData.selected ? 0 : (chip.activeFocus ? 2 : 1)
                        border.color: chip.activeFocus ? "#0F766E" : Theme.surfaceBorder
                    }
                    contentItem: Item {
                        Row {
                            id: chipContent
                            anchors.centerIn: parent
                            spacing: Theme.spacingS
                            AppIcon {
                                visible: chip.modelData.custom
                                anchors.verticalCenter: parent.verticalCenter
                                name: "seal-check"
                                size: 16
                                color: chip.modelData.selected ? "#FFFFFF" : "#16A34A"
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.title
                                color: chip.modelData.selected ? "#FFFFFF" : Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }

    // The chosen template.
    Rectangle {
        id: tile
        objectName: "templateTile"
        visible: panel.selectedId.length > 0
        width: parent.width
        implicitHeight: tileColumn.implicitHeight + 28
        radius: Theme.radiusXxl
        color: Qt.rgba(0.071, 0.549, 0.494, Theme.isDark ? 0.12 : 0.05)
        border.width: 1
        border.color: Qt.rgba(0.071, 0.549, 0.494, 0.25)
        Behavior on opacity { NumberAnimation { duration: 220 } }
        Connections {
            target: panel
            function onChanged() {
                tile.opacity = 0.35;
                tile.opacity = 1;
            }
        }
        Column {
            id: tileColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: Theme.spacingM
            Row {
                width: parent.width
                spacing: Theme.spacingM
                AppIcon { name: "message-circle"; size: 20; color: "#128C7E" }
                Text {
                    textFormat: Text.PlainText
                    objectName: "templateTileTitle"
                    width: Math.min(implicitWidth, parent.width - 28 - (customBadge.visible ? customBadge.width + 8 : 0))
                    text: panel.selectedTitle
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyLarge
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }
                Rectangle {
                    id: customBadge
                    objectName: "customBadge"
                    visible: panel.selectedCustom
                    width: customText.implicitWidth + 14
                    height: 22
                    radius: 11
                    color: Qt.rgba(0.086, 0.639, 0.290, 0.16)
                    Text {
                        id: customText
                        anchors.centerIn: parent
                        text: Tr.t("مخصص", "Custom")
                        color: "#15803D"
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textCaption
                        font.weight: Font.Bold
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: panel.selectedDescription
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            AppButton {
                objectName: "editTemplateButton"
                outlined: true
                text: Tr.t("تعديل القالب", "Edit template")
                iconName: "pencil"
                tint: "#128C7E"
                activeFocusOnTab: true
                onClicked: editor.openFor(panel.selectedId)
                Keys.onReturnPressed: editor.openFor(panel.selectedId)
            }
        }
    }

    WhatsappTemplateEditorDialog {
        id: editor
        parent: Overlay.overlay
    }
}
