pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Desktop

// The help dialog listing the shell's shortcuts; closed by its button or a tap outside.
AppDialog {
    id: root
    readonly property real windowWidth: parent ? parent.width : 800
    readonly property real windowHeight: parent ? parent.height : 600
    width: Math.min(620, windowWidth - 32)
    height: Math.min(windowHeight * 0.82, windowHeight - 48)
    anchors.centerIn: parent
    padding: 0

    // The glyph of the app's icon set for each row's icon.
    readonly property var glyphs: ({
        help: "help-circle", addCircle: "plus-circle", personAdd: "user-plus", box: "package",
        dollar: "dollar-coin", gear: "settings", home: "home", phone: "smartphone", people: "users",
        barChart: "bar-chart", archive: "inbox", cart: "cart-plus", map: "map", creditCard: "credit-card",
        bell: "bell", undo: "undo"
    })
    function iconFor(name) { return glyphs[name] || "keyboard" }

    cornerRadius: 24

    // The popup is drawn in the window's overlay, outside the shell's mirrored layout.
    contentItem: Column {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0
        Row {
            id: header
            padding: 18
            spacing: Theme.spacingXl
            width: root.width
            Rectangle {
                width: 40; height: 40; radius: Theme.radiusL
                color: Theme.alpha(Theme.accent, 0.14)
                AppIcon { anchors.centerIn: parent; name: "keyboard"; size: 20; color: Theme.accent }
            }
            Column {
                width: header.width - 40 - 40 - 2 * header.spacing - 2 * header.padding
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    text: Tr.t("اختصارات الكيبورد", "Keyboard shortcuts")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textHeadingSmall
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("الأرقام للتنقل، والحروف للأوامر اليومية مع Ctrl",
                               "Numbers navigate; letters run daily actions with Ctrl")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSmall
                    color: Theme.muted
                }
            }
            PillIconButton {
                objectName: "closeShortcutsButton"
                iconName: "x"
                tint: Theme.muted
                anchors.verticalCenter: parent.verticalCenter
                tooltip: Tr.t("إغلاق", "Close")
                onClicked: root.close()
            }
        }
        Rectangle { width: root.width; height: 1; color: Theme.divider }
        ListView {
            id: list
            width: root.width
            height: root.height - header.height - 1
            clip: true
            spacing: Theme.spacingM
            topMargin: 12
            bottomMargin: 16
            leftMargin: 16
            rightMargin: 16
            model: ShellShortcuts.infos
            delegate: Rectangle {
                id: shortcutRow
                required property var modelData
                width: list.width - 32
                height: 58
                radius: Theme.radiusXl
                color: Theme.raised
                border.width: 1
                border.color: Theme.cardBorder
                Row {
                    anchors.fill: parent
                    anchors.margins: 11
                    spacing: Theme.spacingXl
                    Rectangle {
                        width: 36; height: 36; radius: Theme.radiusM
                        color: Theme.alpha(Theme.accent, 0.14)
                        AppIcon { anchors.centerIn: parent; name: root.iconFor(shortcutRow.modelData.icon); size: 18; color: Theme.accent }
                    }
                    Column {
                        width: parent.width - 36 - chip.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t(shortcutRow.modelData.titleAr, shortcutRow.modelData.titleEn)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textBodyStrong
                            font.weight: Font.Black
                            color: Theme.text
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t(shortcutRow.modelData.descriptionAr, shortcutRow.modelData.descriptionEn)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textCaption
                            color: Theme.muted
                        }
                    }
                    Rectangle {
                        id: chip
                        width: Math.max(84, keys.implicitWidth + 20)
                        height: 30
                        radius: 11
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.card
                        border.width: 1
                        border.color: Theme.cardBorder
                        Text {
                            id: keys
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            // Key combinations read left to right in every language.
                            LayoutMirroring.enabled: false
                            text: "\u2066" + shortcutRow.modelData.keys + "\u2069"
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSmall
                            font.weight: Font.Black
                            color: Theme.text
                        }
                    }
                }
            }
        }
    }
}
