import QtQuick
import Korvanta.AppUi.Items
import Korvanta.Shell
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The invitation to follow the official page. Only its two buttons close it.
Popup {
    id: root
    signal answered(bool openPage)

    // The answer is told before the popup closes, so nothing that watches the close can
    // take it for another answer.
    function answer(openPage) {
        answered(openPage);
        close();
    }

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: Math.min(430, (parent ? parent.width : 470) - 40)
    padding: 20
    font.family: Theme.fontFamily

    Overlay.modal: Rectangle { color: Theme.scrim }

    background: Item {
        id: box
        BoxShadow {
            box: box
            radius: 24
            blur: 28
            offsetY: 10
            color: Theme.alpha(Theme.accent, 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: Theme.card
            border.width: 1
            border.color: Theme.alpha(Theme.accent, 0.35)
        }
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            GradientBox {
                Layout.preferredWidth: 42
                Layout.preferredHeight: 42
                radius: Theme.radiusXl
                startColor: Theme.accent
                endColor: Theme.accentDeep
                Label {
                    anchors.centerIn: parent
                    text: "f"
                    color: Theme.onColour
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textDisplay
                    font.weight: Font.Black
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Label {
                    Layout.fillWidth: true
                    text: Tr.t("تابع كورفانتا rez", "Follow Korvanta Ruzo")
                    font.pixelSize: Theme.textHeading
                    font.weight: Font.Black
                    color: Theme.titleText
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: Tr.t("الصفحة الرسمية على Facebook", "Official page on Facebook")
                    font.pixelSize: Theme.textNote
                    color: Theme.muted
                    elide: Text.ElideRight
                }
            }
        }
        Item { Layout.preferredHeight: 12 }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: strip.implicitHeight + 20
            radius: Theme.radiusXl
            color: Theme.alpha(Theme.accent, Theme.isDark ? 0.14 : 0.09)
            RowLayout {
                id: strip
                anchors.fill: parent
                anchors.margins: 10
                spacing: Theme.spacingM
                AppIcon { name: "badge-check"; size: 18; color: Theme.accent }
                Label {
                    Layout.fillWidth: true
                    text: Tr.t("تحديثات ومزايا جديدة أولاً بأول", "Get updates and new features first")
                    font.pixelSize: Theme.textBody
                    font.bold: true
                    color: Theme.accent
                    wrapMode: Text.Wrap
                }
            }
        }
        Item { Layout.preferredHeight: 10 }
        Label {
            Layout.fillWidth: true
            text: Tr.t("انضم للصفحة الرسمية حتى يصلك كل جديد عن التحديثات والمزايا والنصائح لمراكز الصيانة.",
                       "Join the official page to get updates, new features, and practical repair-center tips.")
            font.pixelSize: Theme.textBodyStrong
            lineHeight: 1.45
            wrapMode: Text.Wrap
            color: Theme.textSecondary
        }
        Item { Layout.preferredHeight: 10 }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            AppButton {
                objectName: "laterButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                outlined: true
                text: Tr.t("لاحقاً", "Later")
                onClicked: root.answer(false)
            }
            AppButton {
                objectName: "openFacebookButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "external-link"
                text: Tr.t("زيارة Facebook", "Open Facebook")
                onClicked: root.answer(true)
            }
        }
    }
}
