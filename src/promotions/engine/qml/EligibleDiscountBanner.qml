import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// Offers a customer's coupon where money is taken. `offer` is the view the coupon engine
// gives (title, detail, accent, labels, applied, applicable); the banner decides nothing.
Rectangle {
    id: root
    property var offer: ({})
    property bool canApply: !!offer.applicable && !offer.applied
    signal applyRequested()
    signal skipRequested()

    readonly property color tone: offer.accent === "amber" ? Theme.caution : Theme.success

    Layout.fillWidth: true
    implicitHeight: layout.implicitHeight + 24
    radius: Theme.radiusXxl
    color: Theme.alpha(tone, Theme.isDark ? 0.14 : 0.08)
    border.width: 1
    border.color: Theme.alpha(tone, 0.45)

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.spacingXl
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            radius: Theme.radiusL
            color: Theme.alpha(root.tone, 0.16)
            AppIcon {
                anchors.centerIn: parent
                name: "ticket-percent"
                size: 20
                color: root.tone
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.offer.title || ""
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.Bold
                color: Theme.text
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.offer.detail || ""
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            // The two buttons at the end of the line, each whole: where both do not fit side by
            // side (a checkout sheet, a form's money column) the second goes under the first.
            Flow {
                objectName: "couponActions"
                Layout.fillWidth: true
                Layout.topMargin: 2
                spacing: Theme.spacingM
                // From the end of the line: mirrored with the layout in right-to-left.
                layoutDirection: Qt.RightToLeft
                AppButton {
                    objectName: "couponApplyButton"
                    tint: root.tone
                    iconName: "badge-check"
                    text: root.offer.applyLabel || ""
                    enabled: root.canApply
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.applyRequested()
                }
                AppButton {
                    objectName: "couponSkipButton"
                    outlined: true
                    tint: root.tone
                    iconName: "x"
                    text: root.offer.skipLabel || ""
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.skipRequested()
                }
            }
        }
    }
}
