import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Promotions

// The list's header and delegates read the page's ids. Qt 6.4 will not build a list's header
// as a bound component, so the page stays unbound and the linter's unqualified-access check
// is off for it.
// qmllint disable unqualified

// Every discount coupon with its state, and the way into the distribution: the header with
// "Distribute discount", four figures, one card per coupon (latest change first). Pulling the
// list down reads the lists again, as does the refresh button (a mouse cannot pull).
AppPage {
    id: root
    objectName: "discountsPage"

    DiscountsPageState {
        id: page
        objectName: "pageState"
        operations: PromotionOps
    }

    function openDistribution() {
        distribution.openFresh();
    }
    function openForm(couponId) {
        Navigator.openStableFormPage(Qt.resolvedUrl("DiscountCouponFormPage.qml"), {couponId: couponId}, null,
                                     {fromBottom: true, duration: 320});
    }
    function confirmDelete(couponId) {
        confirm.couponId = couponId;
        confirm.message = page.deleteQuestion(couponId);
        confirm.open();
    }

    ListView {
        id: list
        objectName: "couponList"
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
                    title: Tr.t("الخصومات", "Discounts")
                    color: Theme.discountPurple
                }
                PillIconButton {
                    objectName: "refreshButton"
                    iconName: "refresh"
                    tint: Theme.discountPurple
                    tooltip: Tr.t("تحديث", "Refresh")
                    focusPolicy: Qt.StrongFocus
                    onClicked: PromotionOps.reload()
                }
                AppButton {
                    objectName: "distributeButton"
                    tint: Theme.discountPurple
                    iconName: "plus"
                    text: Tr.t("توزيع خصم", "Distribute discount")
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.openDistribution()
                }
            }

            Flow {
                objectName: "statTiles"
                Layout.fillWidth: true
                spacing: Theme.spacingL
                DiscountStatTile {
                    objectName: "allTile"
                    iconName: "ticket-percent"
                    label: Tr.t("كل الكوبونات", "All coupons")
                    value: page.allCount
                    tint: Theme.discountPurple
                }
                DiscountStatTile {
                    objectName: "activeTile"
                    iconName: "check"
                    label: Tr.t("فعالة", "Active")
                    value: page.activeCount
                    tint: Theme.success
                }
                DiscountStatTile {
                    objectName: "expiredTile"
                    iconName: "clock"
                    label: Tr.t("منتهية", "Expired")
                    value: page.expiredCount
                    tint: Theme.slate
                }
                DiscountStatTile {
                    objectName: "usedTile"
                    iconName: "repeat"
                    label: Tr.t("مستخدمة", "Used")
                    value: page.usedCount
                    tint: Theme.discountOrange
                }
            }

            EmptyState {
                objectName: "emptyState"
                Layout.fillWidth: true
                visible: page.cards.count === 0
                icon: "ticket-percent"
                message: Tr.t("لا توجد كوبونات خصم بعد. وزّع خصماً حسب عدد المعاملات أو مبلغها.",
                              "No discount coupons yet. Distribute a discount by transaction count or amount.")
            }
        }

        delegate: DiscountCouponCard {
            objectName: "couponCard"
            width: list.width - list.leftMargin - list.rightMargin
            onUseRequested: PromotionOps.useCoupon(couponId)
            onCopyRequested: PromotionOps.copyCouponCode(couponId)
            onToggleRequested: PromotionOps.toggleCoupon(couponId)
            onEditRequested: root.openForm(couponId)
            onDeleteRequested: root.confirmDelete(couponId)
        }
    }

    DiscountDistributionSheet {
        id: distribution
        objectName: "distributionSheet"
    }

    Dialog {
        id: confirm
        objectName: "deleteCouponDialog"
        property double couponId: 0
        property string message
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
                    text: Tr.t("حذف الكوبون", "Delete coupon")
                    color: Theme.titleText
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Black
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "deleteCouponMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: confirm.message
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
                        const id = confirm.couponId;
                        confirm.accept();
                        PromotionOps.deleteCoupon(id);
                    }
                }
            }
        }
    }
}
