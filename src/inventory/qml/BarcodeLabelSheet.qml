import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inventory

// The barcode label sheet of a spare part: its code, name and unit cost, and how many labels
// to print (its quantity to begin with).
Popup {
    id: root
    property double itemId: 0
    property var info: ({})
    signal printRequested(double itemId, int count)

    function openFor(id, sheet) {
        root.itemId = id;
        root.info = sheet;
        count.value = sheet.quantity || 1;
        root.open();
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    width: Math.min(420, (parent ? parent.width : 420) - 24)
    x: ((parent ? parent.width : width) - width) / 2
    y: ((parent ? parent.height : height) - height) / 2
    padding: 20
    font.family: Theme.fontFamily
    Overlay.modal: Rectangle { color: Theme.scrim }
    background: Rectangle { color: Theme.card; radius: 24; border.width: 1; border.color: Theme.cardBorder }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 12
        RowLayout {
            spacing: 10
            AppIcon { name: "barcode"; size: 22; color: Theme.sky }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("طباعة باركود", "Print barcode")
                font.pixelSize: Theme.titleMedium
                font.weight: Font.ExtraBold
                color: Theme.titleText
            }
        }
        Label {
            objectName: "barcodeCode"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.info.code || ""
            font.pixelSize: Theme.titleLarge
            font.weight: Font.Black
            color: Theme.text
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: (root.info.name || "") + "  •  " + (root.info.subLine || "")
            font.pixelSize: Theme.bodyMedium
            color: Theme.textSecondary
            elide: Text.ElideRight
        }
        RowLayout {
            spacing: 10
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("عدد الملصقات", "Number of labels")
                font.pixelSize: Theme.bodyMedium
                color: Theme.text
            }
            SpinBox {
                id: count
                objectName: "labelCount"
                from: 1
                to: 999
                editable: true
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            AppButton {
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                onClicked: root.close()
            }
            AppButton {
                objectName: "printLabelsButton"
                tint: Theme.sky
                iconName: "printer"
                text: Tr.t("طباعة", "Print")
                onClicked: {
                    root.close();
                    root.printRequested(root.itemId, count.value);
                }
            }
        }
    }
}
