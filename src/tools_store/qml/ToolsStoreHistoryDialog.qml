import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The rows read the dialog's state through the popup's id.
// qmllint disable unqualified

// Balance activity: every movement of the wallet with its kind, provider or note, status pill,
// date, amount and the balance after it; an unfinished deposit offers "Resume payment".
ToolsStoreDialogFrame {
    id: root
    required property ToolsStoreAccount account
    readonly property ToolsStoreWalletHistoryState history: root.account.historyDialog

    objectName: "historyDialog"
    maxWidth: 700
    onHistoryChanged: root.history ? root.open() : root.close()
    onClosed: if (root.history) root.account.closeWalletHistory()

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0
        ToolsStoreDialogHeader {
            Layout.fillWidth: true
            icon: "wallet"
            tone: ToolsStorePalette.price
            title: Tr.t("سجل حركات الرصيد", "Balance activity")
            subtitle: root.history ? root.history.countText : ""
            refreshing: root.history ? root.history.refreshing : false
            onRefreshRequested: root.history.refresh()
            onCloseRequested: root.close()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.history && root.history.initialLoading
            Spinner { anchors.centerIn: parent; size: 28; color: ToolsStorePalette.price }
        }
        ToolsStoreCenteredState {
            objectName: "historyFailed"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.history && !root.history.initialLoading && root.history.rows.length === 0
            icon: root.history && root.history.failed ? "warning" : "wallet"
            title: root.history && root.history.failed ? Tr.t("تعذر تحميل سجل الرصيد", "Could not load balance history")
                                                       : Tr.t("لا توجد حركات رصيد بعد", "No balance activity yet")
            message: ""
            actionLabel: root.history && root.history.failed ? Tr.t("إعادة المحاولة", "Retry") : ""
            onAction: root.history.refresh()
        }
        ListView {
            objectName: "historyList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.history && !root.history.initialLoading && root.history.rows.length > 0
            clip: true
            model: root.history ? root.history.rows : []
            delegate: Item {
                id: entry
                required property var modelData
                required property int index
                width: ListView.view.width
                implicitHeight: entryColumn.implicitHeight + 24
                Rectangle {
                    visible: entry.index > 0
                    width: parent.width - 32
                    x: 16
                    height: 1
                    color: Theme.divider
                }
                ColumnLayout {
                    id: entryColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 12
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: Theme.spacingL
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXl
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: Theme.radiusL
                            color: Theme.alpha(entry.modelData.toneColor, 0.12)
                            AppIcon {
                                anchors.centerIn: parent
                                name: entry.modelData.tone === "pending" ? "clock"
                                      : entry.modelData.tone === "out" ? "shopping-bag" : "plus-circle"
                                size: 20
                                color: entry.modelData.toneColor
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: entry.modelData.kind
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                                color: Theme.text
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: entry.modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: Theme.labelMedium
                                color: Theme.textSecondary
                            }
                            Flow {
                                Layout.fillWidth: true
                                spacing: Theme.spacingM
                                Rectangle {
                                    width: pill.implicitWidth + 16
                                    height: pill.implicitHeight + 6
                                    radius: height / 2
                                    color: entry.modelData.pillBackground
                                    Label {
                                        id: pill
                                        textFormat: Text.PlainText
                                        anchors.centerIn: parent
                                        text: entry.modelData.statusLabel
                                        font.pixelSize: Theme.labelSmall
                                        font.weight: Font.Bold
                                        color: entry.modelData.pillText
                                    }
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    visible: text.length > 0
                                    text: entry.modelData.date
                                    LayoutMirroring.enabled: false
                                    font.pixelSize: Theme.labelSmall
                                    color: Theme.muted
                                }
                            }
                        }
                        ColumnLayout {
                            spacing: Theme.spacingXxs
                            LayoutMirroring.enabled: false
                            Label {
                                textFormat: Text.PlainText
                                Layout.alignment: Qt.AlignRight
                                text: entry.modelData.amountText
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Black
                                color: entry.modelData.toneColor
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.alignment: Qt.AlignRight
                                visible: text.length > 0
                                text: entry.modelData.balanceLine
                                font.pixelSize: Theme.labelSmall
                                color: Theme.muted
                            }
                        }
                    }
                    AppButton {
                        objectName: "resumePayment"
                        Layout.fillWidth: true
                        visible: entry.modelData.canResume
                        tint: ToolsStorePalette.resumeFill
                        enabled: !entry.modelData.resuming
                        iconName: entry.modelData.resuming ? "" : "credit-card"
                        text: Tr.t("متابعة الدفع", "Resume payment")
                        onClicked: root.history.resume(entry.index)
                        Spinner {
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            visible: entry.modelData.resuming
                            size: 16
                            color: Theme.onColour
                        }
                    }
                }
            }
        }
    }
}
