import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Settings

// The feedback and requests form in one card: the request type and priority chips, the title,
// the details and a contact, sent to the support chat as one message. Each host makes its own.
SoftCard {
    id: root
    objectName: "feedbackRequestsPanel"
    property bool embeddedInShell: false
    readonly property alias form: form
    padding: 18

    FeedbackRequestsState {
        id: form
        operations: SupportOps
    }

    // A chip's choice; the delegates reach the form through the card.
    function choose(row, value) {
        if (row === "type")
            form.requestType = value
        else
            form.priority = value
    }

    component Caption: Text {
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        font.weight: Font.DemiBold
    }
    component Chip: AbstractButton {
        id: chip
        property bool selected: false
        hoverEnabled: true
        activeFocusOnTab: true
        leftPadding: 14
        rightPadding: 14
        topPadding: 8
        bottomPadding: 8
        Keys.onSpacePressed: chip.clicked()
        Keys.onReturnPressed: chip.clicked()
        background: Rectangle {
            radius: Theme.radiusL
            color: chip.selected ? Theme.alpha(Theme.accent, 0.16) : chip.hovered ? Theme.hover : Theme.fieldFill
            border.width: chip.activeFocus ? 2 : 1
            border.color: chip.selected || chip.activeFocus ? Theme.accent : Theme.surfaceBorder
        }
        contentItem: Text {
            textFormat: Text.PlainText
            text: chip.text
            color: chip.selected ? Theme.accent : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            font.weight: chip.selected ? Font.Bold : Font.Normal
        }
    }
    component FieldFrame: Rectangle {
        property Item field
        radius: Theme.fieldRadius
        color: Theme.fieldFill
        border.width: field && field.activeFocus ? 2 : 1
        border.color: field && field.activeFocus ? Theme.accent : Theme.surfaceBorder
    }

    ColumnLayout {
        width: root.availableWidth
        spacing: Theme.spacingXl

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 24
            radius: Theme.radiusXxl
            color: Theme.alpha(Theme.accent, Theme.isDark ? 0.10 : 0.07)
            RowLayout {
                id: header
                x: 12
                y: 12
                width: parent.width - 24
                spacing: Theme.spacingXl
                AppIcon { name: "message-square"; size: 24; color: Theme.accent }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs
                    Text {
                        text: Tr.t("الشكاوى والاقتراحات", "Feedback & Requests")
                        color: Theme.titleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.ExtraBold
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Tr.t("أرسل شكوى أو اقتراح ميزة أو تعديل مباشرة للدعم.",
                                   "Send a complaint, feature idea, or change request directly to support.")
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
        }

        // The chips reach the card by id.
        // qmllint disable unqualified
        Caption { text: Tr.t("نوع الطلب", "Request type") }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Repeater {
                model: form.typeChoices
                delegate: Chip {
                    id: typeChip
                    required property var modelData
                    objectName: "typeChip_" + typeChip.modelData.value
                    text: typeChip.modelData.label
                    selected: typeChip.modelData.selected
                    onClicked: root.choose("type", typeChip.modelData.value)
                }
            }
        }
        Caption { text: Tr.t("الأولوية", "Priority") }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Repeater {
                model: form.priorityChoices
                delegate: Chip {
                    id: priorityChip
                    required property var modelData
                    objectName: "priorityChip_" + priorityChip.modelData.value
                    text: priorityChip.modelData.label
                    selected: priorityChip.modelData.selected
                    onClicked: root.choose("priority", priorityChip.modelData.value)
                }
            }
        }

        // qmllint enable unqualified
        TextField {
            id: titleField
            objectName: "feedbackTitleField"
            Layout.fillWidth: true
            placeholderText: Tr.t("عنوان مختصر", "Short title")
            text: form.title
            onTextEdited: form.title = text
            color: Theme.text
            placeholderTextColor: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            selectByMouse: true
            horizontalAlignment: Text.AlignLeft
            Keys.onReturnPressed: detailsField.forceActiveFocus()
            background: FieldFrame { implicitHeight: 46; field: titleField }
        }
        ScrollView {
            id: detailsScroll
            Layout.fillWidth: true
            readonly property real lineHeight: detailsMetrics.height
            Layout.preferredHeight: Math.min(9, Math.max(5, detailsField.lineCount)) * lineHeight + 24
            TextArea {
                id: detailsField
                objectName: "feedbackDetailsField"
                placeholderText: Tr.t("التفاصيل", "Details")
                text: form.details
                onTextChanged: if (detailsField.activeFocus) form.details = text
                color: Theme.text
                placeholderTextColor: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                horizontalAlignment: Text.AlignLeft
                KeyNavigation.tab: contactField
                background: FieldFrame { field: detailsField }
            }
            TextMetrics {
                id: detailsMetrics
                font: detailsField.font
                text: "M"
            }
        }
        TextField {
            id: contactField
            objectName: "feedbackContactField"
            Layout.fillWidth: true
            placeholderText: Tr.t("رقم أو طريقة تواصل (اختياري)", "Phone or contact method (optional)")
            text: form.contact
            onTextEdited: form.contact = text
            inputMethodHints: Qt.ImhDialableCharactersOnly
            color: Theme.text
            placeholderTextColor: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            selectByMouse: true
            horizontalAlignment: Text.AlignLeft
            Keys.onReturnPressed: sendButton.forceActiveFocus()
            background: FieldFrame { implicitHeight: 46; field: contactField }
        }
        AppButton {
            id: sendButton
            objectName: "feedbackSendButton"
            Layout.fillWidth: true
            text: form.isSending ? Tr.t("جارٍ الفتح...", "Opening...") : Tr.t("إرسال عبر واتساب", "Send via WhatsApp")
            iconName: form.isSending ? "" : "message-circle"
            enabled: !form.isSending
            onClicked: form.send()
            Keys.onReturnPressed: form.send()
        }
    }
}
