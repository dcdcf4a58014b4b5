import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Promotions

// The list's header and delegates read the page's ids. Qt 6.4 will not build a list's header
// as a bound component, so the page stays unbound and the linter's unqualified-access check
// is off for it.
// qmllint disable unqualified

// Every prize draw with its state, rules and winners: the header with "New draw", four
// figures, one card per campaign (latest change first). Pulling the list down reads the
// lists again.
AppPage {
    id: root
    objectName: "rafflesPage"

    RafflesPageState {
        id: page
        objectName: "pageState"
        operations: PromotionOps
    }

    function openForm(campaignId) {
        Navigator.openStableFormPage(Qt.resolvedUrl("RaffleCampaignFormPage.qml"), {campaignId: campaignId}, null,
                                     {fromBottom: true, duration: 320});
    }
    function openWheel(campaignId) {
        Navigator.push(Qt.resolvedUrl("RaffleWheelPage.qml"), {campaignId: campaignId}, {fromBottom: true, duration: 320});
    }
    function confirmDelete(campaignId) {
        confirm.campaignId = campaignId;
        confirm.open();
    }

    ListView {
        id: list
        objectName: "raffleList"
        anchors.fill: parent
        clip: true
        spacing: Theme.spacingL
        topMargin: 16
        bottomMargin: 24
        leftMargin: 20
        rightMargin: 20
        model: page.cards
        currentIndex: -1
        keyNavigationEnabled: false
        ScrollBar.vertical: ScrollBar {}
        // Pulled past its top by more than 80, the list reads the lists again once released.
        property bool pulled: false
        onVerticalOvershootChanged: if (verticalOvershoot < -80) pulled = true
        onMovementEnded: if (pulled) { pulled = false; PromotionOps.reload(); }

        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: Theme.spacingXxl

            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                spacing: Theme.spacingL
                SectionHeader {
                    Layout.fillWidth: true
                    title: Tr.t("جوائز العملاء", "Customer prizes")
                    color: Theme.raffleRose
                }
                AppButton {
                    objectName: "newDrawButton"
                    tint: Theme.raffleRose
                    iconName: "plus"
                    text: Tr.t("سحب جديد", "New draw")
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.openForm(0)
                }
            }

            Flow {
                objectName: "statTiles"
                Layout.fillWidth: true
                spacing: Theme.spacingL
                DiscountStatTile {
                    objectName: "allTile"
                    iconName: "gift"
                    label: Tr.t("كل السحوبات", "All draws")
                    value: page.allCount
                    tint: Theme.raffleRose
                }
                DiscountStatTile {
                    objectName: "activeTile"
                    iconName: "clock"
                    label: Tr.t("فعالة", "Active")
                    value: page.activeCount
                    tint: Theme.discountBlue
                }
                DiscountStatTile {
                    objectName: "readyTile"
                    iconName: "sparkles"
                    label: Tr.t("جاهزة", "Ready")
                    value: page.readyCount
                    tint: Theme.discountOrange
                }
                DiscountStatTile {
                    objectName: "completedTile"
                    iconName: "check"
                    label: Tr.t("مكتملة", "Completed")
                    value: page.completedCount
                    tint: Theme.success
                }
            }

            EmptyState {
                objectName: "emptyState"
                Layout.fillWidth: true
                visible: page.cards.count === 0
                icon: "gift"
                message: Tr.t("لا توجد سحوبات بعد. أنشئ سحباً وحدد الجائزة والشروط.",
                              "No prize draws yet. Create one and set prize and conditions.")
            }
        }

        delegate: RaffleCampaignCard {
            objectName: "raffleCard"
            width: list.width - list.leftMargin - list.rightMargin
            onWheelRequested: root.openWheel(campaignId)
            onEditRequested: root.openForm(campaignId)
            onDeleteRequested: root.confirmDelete(campaignId)
        }
    }

    Dialog {
        id: confirm
        objectName: "deleteRaffleDialog"
        property double campaignId: 0
        modal: true
        anchors.centerIn: Overlay.overlay
        width: Math.min(440, root.width - 48)
        padding: 22
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        font.family: Theme.fontFamily
        background: Rectangle {
            radius: Theme.radiusDialog
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder
        }
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: Theme.spacingXxl
            RowLayout {
                spacing: Theme.spacingXl
                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: Theme.radiusL
                    color: Theme.alpha(Theme.danger, 0.12)
                    AppIcon { anchors.centerIn: parent; name: "trash-can"; size: 20; color: Theme.danger }
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("حذف السحب", "Delete prize draw")
                    color: Theme.titleText
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Black
                }
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("هل تريد حذف هذا السحب ونتائجه؟", "Delete this prize draw and its results?")
                color: Theme.textSecondary
                font.pixelSize: Theme.bodyMedium
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL
                AppButton {
                    objectName: "deleteCancelButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    outlined: true
                    tint: Theme.textSecondary
                    text: Tr.t("إلغاء", "Cancel")
                    focusPolicy: Qt.StrongFocus
                    onClicked: confirm.reject()
                }
                AppButton {
                    objectName: "deleteConfirmButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    tint: Theme.danger
                    text: Tr.t("حذف", "Delete")
                    focusPolicy: Qt.StrongFocus
                    onClicked: {
                        const id = confirm.campaignId;
                        confirm.accept();
                        PromotionOps.raffles.deleteRaffle(id);
                    }
                }
            }
        }
    }
}
