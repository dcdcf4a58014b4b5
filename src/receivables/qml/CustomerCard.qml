import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// One customer as a card: the avatar, name and phone with the edit and delete buttons, the
// three counts, then what the customer paid on repairs, bought, and still owes. Tab reaches
// the card; Enter or Space open it.
FocusScope {
    id: root
    property string name
    property string phone
    property int repairsCount
    property int purchasesCount
    property int receiptsCount
    property string paidText
    property string purchasesText
    property string remainingText
    property bool isDue: false
    signal tapped()
    signal editRequested()
    signal deleteRequested()

    implicitWidth: 420
    implicitHeight: card.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.name
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()

    component CountChip: Rectangle {
        id: chip
        property string text
        implicitWidth: chipLabel.implicitWidth + 18
        implicitHeight: chipLabel.implicitHeight + 8
        radius: Theme.radiusM
        color: Theme.alpha(Theme.accent, Theme.isDark ? 0.16 : 0.08)
        Label {
            id: chipLabel
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: chip.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelSmall
            font.weight: Font.DemiBold
            color: Theme.textSecondary
        }
    }

    component AmountBox: Rectangle {
        id: box
        property string title
        property string amount
        property bool strong: false
        property color tone: Theme.text
        implicitHeight: boxColumn.implicitHeight + 12
        radius: Theme.radiusL
        color: box.strong ? Theme.alpha(box.tone, Theme.isDark ? 0.16 : 0.08) : Theme.raised
        ColumnLayout {
            id: boxColumn
            anchors.fill: parent
            anchors.margins: 6
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 1
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: box.title
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                color: Theme.muted
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: box.amount
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: box.strong ? Theme.titleSmall : Theme.labelMedium
                font.weight: box.strong ? Font.Black : Font.Bold
                color: box.strong ? box.tone : Theme.text
            }
        }
    }

    SoftCard {
        id: card
        anchors.fill: parent
        padding: 12

        TapHandler { onTapped: root.tapped() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -8
            radius: 20
            color: Theme.transparent
            border.width: 2
            border.color: Theme.accent
            visible: root.activeFocus
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: Theme.spacingM

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                AvatarCircle { name: root.name; implicitWidth: 44; implicitHeight: 44 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        textFormat: Text.PlainText
                        objectName: "customerName"
                        Layout.fillWidth: true
                        text: root.name
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleSmall
                        font.weight: Font.Black
                        color: Theme.titleText
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        // A phone keeps its left-to-right order inside a right-to-left line.
                        text: "\u2066" + root.phone + "\u2069"
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                }
                PillIconButton {
                    objectName: "editCustomerButton"
                    iconName: "pencil-line"
                    tint: Theme.accent
                    tooltip: Tr.t("تعديل العميل", "Edit customer")
                    Accessible.name: tooltip
                    onClicked: root.editRequested()
                }
                PillIconButton {
                    objectName: "deleteCustomerButton"
                    iconName: "trash-2"
                    tint: Theme.alert
                    tooltip: Tr.t("حذف العميل", "Delete customer")
                    Accessible.name: tooltip
                    onClicked: root.deleteRequested()
                }
                AppIcon { name: "chevron-right"; mirror: Tr.isRightToLeft; size: 18; color: Theme.muted }
            }

            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                CountChip { text: Tr.t("صيانة", "Repairs") + ": " + root.repairsCount }
                CountChip { text: Tr.t("مشتريات", "Purchases") + ": " + root.purchasesCount }
                CountChip { text: Tr.t("سندات", "Receipts") + ": " + root.receiptsCount }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS
                AmountBox {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: Tr.t("الصيانة", "Repairs")
                    amount: root.paidText
                }
                AmountBox {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: Tr.t("المشتريات", "Purchases")
                    amount: root.purchasesText
                }
                AmountBox {
                    objectName: "remainingBox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: Tr.t("المتبقي", "Remaining")
                    amount: root.remainingText
                    strong: true
                    tone: root.isDue ? Theme.alert : Theme.success
                }
            }
        }
    }
}
