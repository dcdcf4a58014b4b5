import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Desktop

// The band at the top of the desktop content column: what is on screen and today's date at
// the start; the section's actions, or on Home the indicator chips, at the end.
Rectangle {
    id: root
    property string title
    property string dateText
    property bool isHome: false
    property bool compact: false
    property alias headerActions: actionsRow.data
    property int lowStockAlertCount: 0
    property string updateStatusLabel
    // The release the updater found ({version, build}), or null.
    property var updateInfo: null
    property bool isCheckingUpdate: false
    signal openKeyboardShortcutsRequested()
    signal openLowStockAlertsRequested()
    signal openDesktopUpdateSettingsRequested()
    // The 2 s confirmation of the install-id copy, shown by the shell's overlay.
    signal installIdCopied()

    readonly property topHeaderSizes sizes: compact ? DesktopScale.headerCompact : DesktopScale.header
    readonly property real padH: root.sizes.padH
    readonly property real padV: root.sizes.padV
    readonly property bool oneRow: DesktopPanelLayout.headerUsesOneRow(width)

    DesktopHeaderState {
        id: header
        installId: Workshop.status.installId
        onInstallIdCopied: root.installIdCopied()
    }

    implicitHeight: grid.implicitHeight + 2 * padV
    radius: root.sizes.radius
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    Grid {
        id: grid
        x: root.padH
        y: root.padV
        width: root.width - 2 * root.padH
        columns: root.oneRow ? 2 : 1
        columnSpacing: root.sizes.columnGap
        rowSpacing: root.sizes.rowGap
        verticalItemAlignment: Grid.AlignVCenter

        Column {
            id: titleBlock
            width: root.oneRow ? Math.max(120, grid.width - endBlock.width - grid.columnSpacing) : grid.width
            spacing: Theme.spacingXxs
            Text {
                textFormat: Text.PlainText
                objectName: "headerTitle"
                width: parent.width
                text: root.title
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.sizes.titleFont)
                font.weight: Font.ExtraBold
                font.letterSpacing: -0.3
                color: Theme.titleText
            }
            Text {
                textFormat: Text.PlainText
                objectName: "headerDate"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: root.dateText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.sp(root.sizes.subtitleFont)
                font.weight: Font.Medium
                color: Theme.muted
            }
        }

        Flow {
            id: endBlock
            readonly property real natural: {
                const row = root.isHome ? chips : actionsRow
                const items = row.children
                let w = 0
                for (let i = 0; i < items.length; ++i)
                    if (items[i].visible && items[i].implicitWidth > 0)
                        w += items[i].implicitWidth + (w > 0 ? row.spacing : 0)
                return Math.ceil(w) + 1
            }
            width: root.oneRow ? Math.min(natural, grid.width * 0.62) : grid.width
            layoutDirection: Qt.LeftToRight
            Flow {
                id: actionsRow
                visible: !root.isHome
                width: endBlock.width
                spacing: root.sizes.chipGap
            }
            Flow {
                id: chips
                visible: root.isHome
                width: endBlock.width
                spacing: Theme.spacingM
                // The chips with their whole labels do not fit the header's line (a longer
                // language, a narrower window): each shows its short label instead of wrapping.
                readonly property bool crowded: {
                    if (!root.oneRow)
                        return false
                    const items = [alertsChip, updateChip, installIdChip, shortcutsChip]
                    let w = 0
                    for (let i = 0; i < items.length; ++i)
                        if (items[i].visible)
                            w += items[i].fullWidth + (w > 0 ? spacing : 0)
                    return w + 1 > grid.width * 0.62
                }
                HeaderIndicatorChip {
                    id: alertsChip
                    objectName: "alertsChip"
                    compactLabel: chips.crowded
                    shortLabel: String(root.lowStockAlertCount)
                    iconName: root.lowStockAlertCount > 0 ? "bell-filled" : "bell"
                    tone: root.lowStockAlertCount > 0 ? Theme.alert : Theme.accent
                    label: Tr.t("التنبيهات", "Alerts") + ": " + root.lowStockAlertCount
                    onClicked: root.openLowStockAlertsRequested()
                }
                HeaderIndicatorChip {
                    id: updateChip
                    objectName: "updateChip"
                    compactLabel: chips.crowded
                    shortLabel: available ? info.version : ""
                    readonly property var info: root.updateInfo
                    readonly property bool available: info !== undefined && info !== null && info.version !== undefined
                    iconName: root.isCheckingUpdate ? "refresh" : "download-circle"
                    tone: available ? Theme.caution : Theme.accent
                    label: available ? Tr.t("تحديث متوفر", "Update available") + ": " + info.version + "+" + info.build
                                     : root.updateStatusLabel
                    visible: label.length > 0
                    onClicked: root.openDesktopUpdateSettingsRequested()
                }
                HeaderIndicatorChip {
                    id: installIdChip
                    objectName: "installIdChip"
                    compactLabel: chips.crowded
                    shortLabel: header.installIdChipText
                    visible: header.hasInstallIdChip
                    iconName: "copy"
                    tone: Theme.accent
                    label: Tr.t("معرّف التثبيت", "Install ID") + ": " + header.installIdChipText
                    onClicked: header.copyInstallId()
                }
                HeaderIndicatorChip {
                    id: shortcutsChip
                    objectName: "shortcutsChip"
                    compactLabel: chips.crowded
                    iconName: "keyboard"
                    tone: Theme.sky
                    label: Tr.t("الاختصارات", "Shortcuts")
                    onClicked: root.openKeyboardShortcutsRequested()
                }
            }
        }
    }
}
