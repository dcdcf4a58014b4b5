import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Receivables

// The list's header and delegates read the page's ids; Qt 6.4 will not build a list's
// header as a bound component, so the page stays unbound.
// qmllint disable unqualified

// Everything still owed to the workshop: the toolbar with the total, the reminders and the
// external-debt button; the source tabs; the list header; one card per open balance. In the
// shell's pane it has no title bar.
AppPage {
    id: root
    objectName: "debtsPage"
    property bool embeddedInShell: root.embedded

    DebtsPageState {
        id: page
        objectName: "pageState"
        operations: DebtOps
    }

    function openExternalDebtSheet(debtId) {
        Navigator.openStableFormPage(Qt.resolvedUrl("ExternalDebtFormPage.qml"), {debtId: debtId || 0});
    }
    function openDebtSource(row, kind) {
        if (kind === "device")
            Navigator.push("qrc:/Korvanta/Tickets/DeviceDetailsPage.qml", {rowId: page.sourceRowId(row)}, {});
        else if (kind === "external")
            root.openExternalDebtSheet(page.sourceRowId(row));
        else
            page.printSource(row);
    }

    // Inside the shell Esc is the shell's.
    Keys.onEscapePressed: (event) => {
        event.accepted = !root.embeddedInShell;
        if (!root.embeddedInShell)
            root.close();
    }

    DebtPaymentDialog { id: paymentDialog; objectName: "paymentDialog" }
    DebtReminderSheet { id: reminderSheet; objectName: "reminderSheet" }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "titleBar"
            visible: !root.embeddedInShell
            Layout.fillWidth: true
            Layout.preferredHeight: 68
            color: Theme.card
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: Theme.spacingXl
                PillIconButton {
                    objectName: "backButton"
                    iconName: "chevron-left"
                    tint: Theme.textSecondary
                    tooltip: Tr.t("رجوع", "Back")
                    onClicked: root.close()
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                    }
                }
                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("الديون", "Debts")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                }
            }
        }

        ListView {
            id: list
            objectName: "debtList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 1080
            Layout.alignment: Qt.AlignHCenter
            clip: true
            spacing: Theme.spacingL
            topMargin: root.embeddedInShell ? 16 : 20
            bottomMargin: 24
            leftMargin: 20
            rightMargin: 20
            boundsBehavior: Flickable.StopAtBounds
            model: page.cards
            currentIndex: -1
            ScrollBar.vertical: ScrollBar {}

            header: ColumnLayout {
                width: list.width - list.leftMargin - list.rightMargin
                spacing: Theme.spacingXxl

                SoftCard {
                    id: toolbar
                    objectName: "debtToolbar"
                    Layout.fillWidth: true
                    padding: 16
                    readonly property bool stacked: page.isToolbarStacked(toolbar.width)
                    contentItem: GridLayout {
                        columns: toolbar.stacked ? 1 : 5
                        columnSpacing: Theme.spacingXl
                        rowSpacing: Theme.spacingXl
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.columnSpan: toolbar.stacked ? 1 : 2
                            spacing: Theme.spacingXl
                            Rectangle {
                                Layout.preferredWidth: 44
                                Layout.preferredHeight: 44
                                radius: Theme.radiusXl
                                color: Theme.alpha(Theme.danger, 0.12)
                                AppIcon { anchors.centerIn: parent; name: "credit-card"; size: 22; color: Theme.danger }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingXxs
                                Label {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: Tr.t("الديون المفتوحة", "Open debts")
                                    color: Theme.titleText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.titleMedium
                                    font.weight: Font.Black
                                    elide: Text.ElideRight
                                }
                                Label {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: Tr.t("مبالغ غير مسددة تحتاج متابعة", "Unpaid balances that need follow-up")
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelMedium
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                        }
                        Rectangle {
                            objectName: "totalBox"
                            Layout.fillWidth: toolbar.stacked
                            Layout.preferredWidth: toolbar.stacked ? -1 : 220
                            Layout.minimumWidth: toolbar.stacked ? 0 : 190
                            Layout.maximumWidth: toolbar.stacked ? 100000 : 260
                            implicitHeight: totalColumn.implicitHeight + 16
                            radius: Theme.radiusXl
                            color: Theme.alpha(Theme.danger, 0.08)
                            ColumnLayout {
                                id: totalColumn
                                anchors.fill: parent
                                anchors.margins: 8
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                spacing: 0
                                Label {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: Tr.t("إجمالي المتبقي", "Total remaining")
                                    color: Theme.figureLabel
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.labelMedium
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "totalRemaining"
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: page.totalRemainingText
                                    color: Theme.danger
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.titleMedium
                                    font.weight: Font.Black
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: 10
                                    elide: Text.ElideRight
                                }
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: toolbar.stacked
                            Layout.columnSpan: toolbar.stacked ? 1 : 2
                            spacing: Theme.spacingL
                            DebtReminderButton {
                                objectName: "reminderButton"
                                Layout.fillWidth: toolbar.stacked
                                Layout.preferredWidth: toolbar.stacked ? 1 : implicitWidth
                                onClicked: reminderSheet.open()
                            }
                            AppButton {
                                objectName: "addExternalDebtButton"
                                Layout.fillWidth: toolbar.stacked
                                Layout.preferredWidth: toolbar.stacked ? 1 : implicitWidth
                                tint: Theme.slate
                                iconName: "plus"
                                text: Tr.t("دين خارجي", "External debt")
                                onClicked: root.openExternalDebtSheet(0)
                            }
                        }
                    }
                }

                DebtFilterTabs {
                    objectName: "debtTabs"
                    Layout.fillWidth: true
                    options: page.tabs
                    onSourceChosen: (source) => page.selectedSource = source
                }

                SectionHeader {
                    objectName: "listHeader"
                    Layout.fillWidth: true
                    title: page.headerTitle
                    color: page.headerAccent
                    trailing: Component {
                        Rectangle {
                            implicitHeight: 28
                            implicitWidth: headerPill.implicitWidth + 20
                            radius: Theme.radiusXl
                            color: Theme.alpha(page.headerAccent, 0.12)
                            Label {
                                id: headerPill
                                textFormat: Text.PlainText
                                objectName: "filteredRemaining"
                                anchors.centerIn: parent
                                text: page.filteredRemainingText
                                color: page.headerAccent
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }

            delegate: DebtEntryCard {
                required property int index
                objectName: "debtCard" + index
                width: ListView.view ? ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin : 0
                onPaymentRequested: paymentDialog.ask(page, index)
                onWhatsAppRequested: page.contactWhatsApp(index)
                onSourceRequested: root.openDebtSource(index, sourceKind)
                required property string sourceKind
            }

            footer: Item {
                width: list.width - list.leftMargin - list.rightMargin
                height: list.count === 0 ? emptyCard.implicitHeight + 10 : 0
                SoftCard {
                    id: emptyCard
                    objectName: "emptyCard"
                    visible: list.count === 0
                    y: 10
                    width: parent.width
                    contentItem: EmptyState {
                        objectName: "debtsEmpty"
                        icon: page.emptyIcon
                        message: page.emptyText
                    }
                }
            }
        }
    }
}
