import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The final product of an assembly: the product picked (its name and detail, and a button
// for a new one instead) or the invitation to pick one. A click, Enter or Space asks to pick.
Rectangle {
    id: productBox
    required property InventoryAssemblyFormState formState
    signal pickRequested()

    objectName: "finalProductSelector"
    implicitHeight: productRow.implicitHeight + 24
    radius: Theme.fieldRadius + 4
    color: productBox.formState.product.hasProduct ? Theme.alpha(Theme.accent, Theme.isDark ? 0.16 : 0.08)
         : productArea.containsMouse ? Theme.hover : Theme.fieldFill
    border.width: productBox.formState.product.hasProduct ? 1.6 : 1
    border.color: productBox.formState.product.hasProduct ? Theme.accent : Theme.surfaceBorder
    activeFocusOnTab: true
    Keys.onReturnPressed: productBox.pickRequested()
    Keys.onSpacePressed: productBox.pickRequested()
    MouseArea {
        id: productArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: productBox.pickRequested()
    }
    RowLayout {
        id: productRow
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingXl
        AppIcon { name: "shopping-bag"; size: 22; color: Theme.accent }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                textFormat: Text.PlainText
                objectName: "finalProductTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: productBox.formState.product.productTitle
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyLarge
                font.weight: Font.Bold
            }
            Label {
                textFormat: Text.PlainText
                objectName: "finalProductDetail"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: productBox.formState.product.productDetail
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
            }
        }
        PillIconButton {
            objectName: "clearProductButton"
            visible: productBox.formState.product.hasProduct
            iconName: "x"
            tint: Theme.textSecondary
            tooltip: Tr.t("منتج جديد", "New product")
            onClicked: productBox.formState.product.clearFinalProduct()
        }
        AppIcon {
            visible: !productBox.formState.product.hasProduct
            name: "chevron-left"
            rotation: -90
            size: 16
            color: Theme.muted
        }
    }
}
