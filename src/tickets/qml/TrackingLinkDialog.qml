import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// Offered once a new ticket is stored: the customer's tracking link, to copy or leave.
AppDialog {
    id: root
    property string link
    property double deviceId: 0
    signal copyRequested()

    width: Math.min(520, (parent ? parent.width : 560) - 48)
    padding: 20
    title: Tr.t("رابط تتبع العميل", "Customer tracking link")

    cornerRadius: 20
    header: Label {
        textFormat: Text.PlainText
        text: root.title
        padding: 20
        bottomPadding: 0
        LayoutMirroring.enabled: Tr.isRightToLeft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleMedium
        font.weight: Font.Bold
        color: Theme.titleText
        horizontalAlignment: Text.AlignLeft
    }
    contentItem: ColumnLayout {
        // A popup is not an item: the overlay's content mirrors on its own.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        Label {
            Layout.fillWidth: true
            text: Tr.t("تمت إضافة الجهاز بنجاح. يمكنك نسخ رابط التتبع وإرساله للعميل الآن.",
                       "Device added successfully. You can copy and send the tracking link now.")
            wrapMode: Text.Wrap
            color: Theme.text
            font.pixelSize: Theme.bodyMedium
            horizontalAlignment: Text.AlignLeft
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: linkText.implicitHeight + 20
            radius: Theme.radiusL
            color: Theme.alpha(Theme.accent, 0.08)
            border.width: 1
            border.color: Theme.alpha(Theme.accent, 0.3)
            TextEdit {
                id: linkText
                anchors.fill: parent
                anchors.margins: 10
                text: root.link
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                LayoutMirroring.enabled: false
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "trackingLaterButton"
                outlined: true
                text: Tr.t("لاحقاً", "Later")
                focusPolicy: Qt.StrongFocus
                onClicked: root.close()
            }
            AppButton {
                objectName: "trackingCopyButton"
                iconName: "copy"
                text: Tr.t("نسخ الرابط", "Copy link")
                focusPolicy: Qt.StrongFocus
                onClicked: {
                    root.copyRequested();
                    root.close();
                }
            }
        }
    }
}
