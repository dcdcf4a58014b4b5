import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// The privacy consent a new installation gives before anything else: the policy's points, its
// address, the agreement box and "Accept & Continue". The splash gate moves on by itself once
// the acceptance is stored; this page never navigates.
AppPage {
    id: root
    objectName: "privacyConsentPage"
    // The agreement tick: unticked every time the page is made.
    property bool agreed: false

    readonly property real sideMargin: Metrics.pageHorizontalPadding(width)
    readonly property real topMargin: Metrics.pageTopPadding(height) + 10
    readonly property real maxCardWidth: Math.max(320, Math.min(560, Math.min(Metrics.mobileContentMaxWidth(width), 540)))
    readonly property real available: height - 2 * topMargin
    readonly property real maxCardHeight: available < 360 ? available : Math.max(360, available)
    readonly property real pointsMaxHeight: Math.max(170, Math.min(320, maxCardHeight * 0.42))

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.backgroundTop }
            GradientStop { position: 1; color: Theme.backgroundBottom }
        }
    }

    SoftCard {
        id: card
        objectName: "consentCard"
        anchors.centerIn: parent
        width: Math.min(root.maxCardWidth, root.width - 2 * root.sideMargin)
        height: Math.min(root.maxCardHeight, content.implicitHeight + 2 * padding)
        padding: 22

        Flickable {
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                width: parent.width
                spacing: Theme.spacingXl

                RowLayout {
                    spacing: Theme.spacingL
                    AppIcon { name: "shield-check"; size: 26; color: Theme.accent }
                    Text {
                        text: Tr.t("سياسة الخصوصية", "Privacy Policy")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.ExtraBold
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: Tr.t("يرجى قراءة سياسة الخصوصية والموافقة عليها قبل استخدام التطبيق.",
                               "Please review and accept the privacy policy before using the app.")
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                Rectangle {
                    objectName: "privacyPointsBox"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(root.pointsMaxHeight, points.implicitHeight + 24)
                    radius: Theme.radiusXl
                    color: Theme.raised
                    border.width: 1
                    border.color: Theme.surfaceBorder
                    Flickable {
                        anchors.fill: parent
                        anchors.margins: 12
                        clip: true
                        contentWidth: width
                        contentHeight: points.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}
                        Column {
                            id: points
                            width: parent.width
                            spacing: Theme.spacingM
                            Repeater {
                                model: SupportOps.privacyPolicyPoints
                                delegate: Text {
                                    id: point
                                    textFormat: Text.PlainText
                                    required property string modelData
                                    width: point.parent ? point.parent.width : 0
                                    text: "• " + point.modelData
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                    wrapMode: Text.Wrap
                                    lineHeight: 1.3
                                    horizontalAlignment: Text.AlignLeft
                                }
                            }
                        }
                    }
                }
                PrivacyAddressBox {
                    Layout.fillWidth: true
                    caption: Tr.t("السياسة الكاملة متاحة عبر رابط ويب رسمي:", "The full policy is available via an official web URL:")
                }
                AppButton {
                    objectName: "openPrivacyLinkButton"
                    Layout.alignment: Qt.AlignLeft
                    outlined: true
                    text: Tr.t("فتح رابط سياسة الخصوصية", "Open privacy policy URL")
                    iconName: "external-link"
                    onClicked: SupportOps.openPrivacyPolicyLink()
                }
                CheckBox {
                    id: agreeBox
                    objectName: "agreeCheckBox"
                    Layout.fillWidth: true
                    checked: root.agreed
                    onToggled: root.agreed = agreeBox.checked
                    text: Tr.t("أوافق على سياسة الخصوصية", "I agree to the privacy policy")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    contentItem: Text {
                        textFormat: Text.PlainText
                        leftPadding: agreeBox.mirrored ? 0 : agreeBox.indicator.width + agreeBox.spacing
                        rightPadding: agreeBox.mirrored ? agreeBox.indicator.width + agreeBox.spacing : 0
                        text: agreeBox.text
                        color: Theme.text
                        font: agreeBox.font
                        wrapMode: Text.Wrap
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                AppButton {
                    objectName: "acceptButton"
                    Layout.fillWidth: true
                    text: Tr.t("موافقة ومتابعة", "Accept & Continue")
                    iconName: "check"
                    enabled: root.agreed
                    onClicked: SupportOps.acceptPrivacyPolicy()
                }
                Text {
                    objectName: "placeholderNote"
                    Layout.fillWidth: true
                    visible: !SupportOps.hasConfiguredPrivacyPolicyUrl
                    text: Tr.t("مهم: ما زال رابط سياسة الخصوصية داخل الكود رابطًا تجريبيًا ويجب استبداله بالرابط الحقيقي قبل النشر.",
                               "Important: the privacy policy URL in code is still a placeholder and must be replaced before release.")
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
