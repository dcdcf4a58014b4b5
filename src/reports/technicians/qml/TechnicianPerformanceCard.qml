pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One technician: name and phone with Details, Edit and Delete; the counts as pills; the
// delivered profit and the money paid; the delivery rate and its bar.
SoftCard {
    id: root
    required property var card
    signal detailsRequested()
    signal editRequested()
    signal deleteRequested()

    contentItem: Column {
        spacing: Theme.spacingXl

        Item {
            width: parent.width
            height: Math.max(avatar.height, names.implicitHeight)
            Rectangle {
                id: avatar
                width: 44; height: 44; radius: Theme.radiusXl
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.alpha(Theme.sky, 0.14)
                AppIcon { anchors.centerIn: parent; name: "user"; size: 22; color: Theme.sky }
            }
            Column {
                id: names
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: actions.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    textFormat: Text.PlainText
                    objectName: "technicianName"
                    width: parent.width
                    text: root.card.name
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textTitleLarge
                    font.weight: Font.ExtraBold
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: root.card.phoneText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textCaption
                    font.weight: Font.DemiBold
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingS
                PillIconButton {
                    objectName: "detailsButton"
                    iconName: "bar-chart"
                    tooltip: Tr.t("التفاصيل", "Details")
                    Accessible.name: tooltip
                    onClicked: root.detailsRequested()
                }
                PillIconButton {
                    objectName: "editButton"
                    iconName: "edit-pen"
                    tooltip: Tr.t("تعديل", "Edit")
                    Accessible.name: tooltip
                    onClicked: root.editRequested()
                }
                PillIconButton {
                    objectName: "deleteButton"
                    iconName: "trash-can"
                    tint: Theme.alert
                    tooltip: Tr.t("حذف", "Delete")
                    Accessible.name: tooltip
                    onClicked: root.deleteRequested()
                }
            }
        }

        Flow {
            width: parent.width
            spacing: Theme.spacingS
            Repeater {
                model: root.card.pills
                delegate: MiniMetaBadge {
                    required property var modelData
                    iconName: modelData.icon
                    text: modelData.label + ": " + modelData.value
                    tint: modelData.color
                }
            }
        }

        Rectangle {
            objectName: "moneyBox"
            width: parent.width
            implicitHeight: money.implicitHeight + 20
            radius: Theme.radiusXl
            color: Theme.alpha(root.card.profitColor, Theme.isDark ? 0.14 : 0.08)
            border.width: 1
            border.color: Theme.alpha(root.card.profitColor, 0.25)
            Row {
                id: money
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24
                spacing: Theme.spacingXl
                TechnicianMoneyColumn {
                    width: (money.width - money.spacing) / 2
                    label: Tr.t("ربح المسلّم", "Delivered profit")
                    value: root.card.profitText
                    tone: root.card.profitColor
                }
                TechnicianMoneyColumn {
                    width: (money.width - money.spacing) / 2
                    label: Tr.t("المدفوع", "Paid")
                    value: root.card.paidText
                    tone: Theme.accent
                }
            }
        }

        Item {
            width: parent.width
            height: rateLabel.implicitHeight
            Text {
                id: rateLabel
                anchors.left: parent.left
                text: Tr.t("نسبة التسليم", "Delivery rate")
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textNote
                font.weight: Font.Bold
            }
            Text {
                textFormat: Text.PlainText
                objectName: "rateText"
                anchors.right: parent.right
                text: root.card.rateText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textNote
                font.weight: Font.ExtraBold
            }
        }
        Rectangle {
            width: parent.width
            height: 6
            radius: 3
            color: Theme.alpha(root.card.profitColor, 0.14)
            Rectangle {
                objectName: "rateBar"
                width: parent.width * root.card.rate
                height: parent.height
                radius: 3
                color: root.card.profitColor
            }
        }
    }
}
