pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The four steps of linking the number, from the country to the notifications.
AppDialog {
    id: root
    objectName: "linkingStepsDialog"
    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768
    focus: true
    width: Math.min(560, windowWidth - 36)
    height: Math.min(column.implicitHeight + 40, windowHeight - 36)
    x: (windowWidth - width) / 2
    y: (windowHeight - height) / 2
    padding: 20
    onOpened: closeButton.forceActiveFocus()

    centred: false

    contentItem: Flickable {
        objectName: "linkingStepsContent"
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        contentHeight: column.implicitHeight
        clip: true
        Column {
            id: column
            width: parent.width
            spacing: 9
            Row {
                spacing: Theme.spacingL
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "help-circle"; size: 22; color: "#128C7E" }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("خطوات ربط واتساب", "WhatsApp linking steps")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textTitleSmall
                    font.weight: Font.ExtraBold
                }
            }
            Repeater {
                model: [
                    {icon: "flag", title: Tr.t("اختر الدولة وأدخل رقم واتساب", "Choose the country and enter WhatsApp number"),
                     text: Tr.t("أدخل رقماً محلياً أو دولياً؛ سيتم التعامل معه حسب الدولة المختارة.",
                                "Enter a local or international number; it will be handled using the selected country.")},
                    {icon: "link", title: Tr.t("اضغط ربط الآن", "Tap Link now"),
                     text: Tr.t("يظهر رمز الربط في النافذة نفسها عند جاهزيته.", "The pairing code appears in the same window when ready.")},
                    {icon: "smartphone", title: Tr.t("افتح الربط برقم الهاتف في واتساب", "Open phone-number linking in WhatsApp"),
                     text: Tr.t("في واتساب: الأجهزة المرتبطة > ربط جهاز > الربط برقم الهاتف.",
                                "In WhatsApp: Linked devices > Link a device > Link with phone number.")},
                    {icon: "bell", title: Tr.t("أدخل الرمز وفعّل الإشعارات", "Enter the code and enable notifications"),
                     text: Tr.t("بعد الربط، فعّل الإرسال التلقائي حتى تصل رسائل الحالة إلى العملاء.",
                                "After linking, enable automatic sending so status messages reach customers.")}
                ]
                delegate: Row {
                    id: step
                    required property var modelData
                    required property int index
                    width: column.width
                    spacing: Theme.spacingL
                    Rectangle {
                        width: 30
                        height: 30
                        radius: 15
                        color: "#128C7E"
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: step.index + 1
                            color: "#FFFFFF"
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.ExtraBold
                        }
                    }
                    Rectangle {
                        width: step.width - 40
                        implicitHeight: stepRow.implicitHeight + 20
                        radius: Theme.radiusXl
                        color: Theme.transparent
                        border.width: 1
                        border.color: Theme.surfaceBorder
                        Row {
                            id: stepRow
                            x: 10
                            y: 10
                            width: parent.width - 20
                            spacing: Theme.spacingL
                            AppIcon { name: step.modelData.icon; size: 20; color: "#128C7E" }
                            Column {
                                width: parent.width - 30
                                spacing: Theme.spacingXxs
                                Text {
                                    textFormat: Text.PlainText
                                    width: parent.width
                                    text: step.modelData.title
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodyMedium
                                    font.weight: Font.Bold
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.Wrap
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    width: parent.width
                                    text: step.modelData.text
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
            }
            AppButton {
                id: closeButton
                objectName: "stepsCloseButton"
                anchors.right: parent.right
                text: Tr.t("إغلاق", "Close")
                tint: "#128C7E"
                activeFocusOnTab: true
                onClicked: root.close()
                Keys.onReturnPressed: root.close()
            }
        }
    }
}
