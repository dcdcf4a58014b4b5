import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// Tile 11's page: whether the policy was accepted (as it was when the page opened) and the
// full policy's address with its link. Nothing here accepts or withdraws.
AppPage {
    id: root
    objectName: "privacyPolicyPage"
    // Read once: the page shows the acceptance as it was when it was built.
    property bool acceptedAtOpen: false
    Component.onCompleted: root.acceptedAtOpen = SupportOps.hasAcceptedPrivacyPolicy
    readonly property real frameWidth: Math.min(width, Metrics.mobileContentMaxWidth(width))

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: Theme.spacingL
            PillIconButton {
                objectName: "privacyBackButton"
                iconName: "chevron-left"
                tooltip: Tr.t("رجوع", "Back")
                onClicked: root.close()
            }
            Text {
                Layout.fillWidth: true
                text: Tr.t("سياسة الخصوصية", "Privacy Policy")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignLeft
            }
        }
        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: list.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: list
                objectName: "privacyPolicyList"
                x: (scroller.width - width) / 2
                y: 8
                width: Math.min(scroller.width, root.frameWidth) - 32
                spacing: Theme.spacingXl
                SoftCard {
                    objectName: "privacyStatusCard"
                    Layout.fillWidth: true
                    RowLayout {
                        width: parent.width
                        spacing: Theme.spacingXl
                        AppIcon {
                            name: "file-text"
                            size: 24
                            color: root.acceptedAtOpen ? Theme.success : Theme.caution
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "privacyStatusText"
                            Layout.fillWidth: true
                            text: root.acceptedAtOpen ? Tr.t("تمت الموافقة على سياسة الخصوصية", "Privacy policy is accepted")
                                                      : Tr.t("لم تتم الموافقة بعد", "Privacy policy is not accepted yet")
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
                SoftCard {
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacingXl
                        Text {
                            Layout.fillWidth: true
                            text: Tr.t("السياسة الكاملة معتمدة عبر رابط ويب رسمي. يمكنك فتحها من هنا ونسخ الرابط عند الحاجة.",
                                       "The full policy is provided via an official web URL. You can open it here and copy the link if needed.")
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                        }
                        PrivacyAddressBox { Layout.fillWidth: true }
                        AppButton {
                            objectName: "openPrivacyLinkButton"
                            Layout.fillWidth: true
                            text: Tr.t("فتح رابط سياسة الخصوصية", "Open privacy policy URL")
                            iconName: "external-link"
                            onClicked: SupportOps.openPrivacyPolicyLink()
                        }
                        Text {
                            objectName: "placeholderNote"
                            Layout.fillWidth: true
                            visible: !SupportOps.hasConfiguredPrivacyPolicyUrl
                            text: Tr.t("هذا الرابط ما يزال تجريبيًا داخل الكود. استبدله بالرابط النهائي بعد رفع الصفحة إلى الاستضافة.",
                                       "This URL is still a placeholder in code. Replace it with the final hosted URL after publishing the page.")
                            color: Theme.noticeInk
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySmall
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
            }
        }
    }
}
