pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Whatsapp

// The editor of one template: what each variable holds, then the text. Saving closes it;
// restoring puts the built-in text back and keeps it open. Esc closes without saving.
AppDialog {
    id: root
    objectName: "templateEditorDialog"
    function openFor(id) {
        if (editor.load(id))
            root.open();
    }

    WhatsappTemplateEditorState {
        id: editor
        operations: WhatsappOps
    }

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(680, windowWidth - 36)
    height: Math.min(760, windowHeight - 36)
    x: (windowWidth - width) / 2
    y: (windowHeight - height) / 2
    padding: 0
    onClosed: editor.clear()
    onOpened: field.forceActiveFocus()

    centred: false

    contentItem: Item {
        objectName: "templateEditorContent"
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true

        // Header.
        Row {
            id: header
            x: 18
            y: 16
            width: parent.width - 36
            spacing: Theme.spacingXl
            Rectangle {
                width: 42
                height: 42
                radius: 13
                color: Qt.rgba(0.071, 0.549, 0.494, 0.14)
                AppIcon { anchors.centerIn: parent; name: "message-circle"; size: 20; color: "#128C7E" }
            }
            Column {
                width: parent.width - 54 - closeButton.width - 12
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    textFormat: Text.PlainText
                    objectName: "editorTitle"
                    width: parent.width
                    text: editor.title
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textTitleSmall
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: Tr.t("استخدم المتغيرات كما هي مكتوبة داخل الأقواس.", "Use variables exactly as written inside braces.")
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
            }
            RoundButton {
                id: closeButton
                objectName: "editorCloseButton"
                width: 40
                height: 40
                flat: true
                ToolTip.visible: hovered || activeFocus
                ToolTip.text: Tr.t("إغلاق", "Close")
                Accessible.name: Tr.t("إغلاق", "Close")
                onClicked: root.close()
                Keys.onReturnPressed: root.close()
                contentItem: AppIcon { name: "x"; size: 18; color: Theme.textSecondary }
            }
        }

        // Body: the variable guide, then the text.
        Flickable {
            id: body
            x: 18
            y: header.y + header.height + 14
            width: parent.width - 36
            height: footer.y - y - 12
            contentHeight: bodyColumn.implicitHeight
            clip: true
            Column {
                id: bodyColumn
                width: body.width
                spacing: Theme.spacingXxl
                Rectangle {
                    objectName: "variableGuide"
                    width: parent.width
                    implicitHeight: guide.implicitHeight + 24
                    radius: Theme.radiusXl
                    color: Qt.rgba(0.145, 0.388, 0.922, Theme.isDark ? 0.12 : 0.05)
                    border.width: 1
                    border.color: Qt.rgba(0.145, 0.388, 0.922, 0.22)
                    Column {
                        id: guide
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: Theme.spacingM
                        Row {
                            spacing: Theme.spacingM
                            AppIcon { name: "info"; size: 18; color: "#2563EB" }
                            Text {
                                text: Tr.t("معاني المتغيرات داخل الأقواس", "Placeholder meanings inside braces")
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodyMedium
                                font.weight: Font.Bold
                            }
                        }
                        Repeater {
                            model: editor.variables
                            delegate: Row {
                                id: variable
                                required property var modelData
                                width: guide.width
                                spacing: Theme.spacingL
                                Rectangle {
                                    width: nameText.implicitWidth + 16
                                    height: 26
                                    radius: Theme.radiusS
                                    color: Qt.rgba(0.145, 0.388, 0.922, 0.12)
                                    TextEdit {
                                        id: nameText
                                        anchors.centerIn: parent
                                        readOnly: true
                                        selectByMouse: true
                                        text: variable.modelData.name
                                        color: "#1D4ED8"
                                        font.family: "monospace"
                                        font.pixelSize: Theme.bodySmall
                                        LayoutMirroring.enabled: false
                                        textFormat: TextEdit.PlainText
                                    }
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    width: variable.width - nameText.implicitWidth - 26
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: variable.modelData.description
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                    wrapMode: Text.Wrap
                                    LayoutMirroring.enabled: false
                                    horizontalAlignment: editor.descriptionsAlignRight ? Text.AlignRight : Text.AlignLeft
                                }
                            }
                        }
                    }
                }
                Text {
                    text: Tr.t("نص القالب", "Template text")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.Bold
                }
                // A placeholder the senders do not fill, said above the text as it is
                // typed, where the field's top is in view; the save refuses it.
                Text {
                    objectName: "placeholderProblemText"
                    visible: editor.placeholderProblem.length > 0
                    width: parent.width
                    text: editor.placeholderProblem
                    textFormat: Text.PlainText
                    color: Theme.danger
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                TextArea {
                    id: field
                    objectName: "templateTextField"
                    width: parent.width
                    text: editor.text
                    onTextChanged: if (text !== editor.text) editor.text = text
                    wrapMode: TextEdit.Wrap
                    // At least twelve lines; Enter breaks the line.
                    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding, 12 * font.pixelSize * 1.45 + 24)
                    LayoutMirroring.enabled: false
                    horizontalAlignment: editor.rightToLeft ? Text.AlignRight : Text.AlignLeft
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    Accessible.name: Tr.t("نص القالب", "Template text")
                    background: Rectangle {
                        radius: Theme.fieldRadius
                        color: Theme.fieldFill
                        border.width: field.activeFocus ? 2 : 1
                        border.color: field.activeFocus ? "#128C7E" : Theme.surfaceBorder
                    }
                }
            }
        }

        // Footer, at the end.
        Row {
            id: footer
            anchors.right: parent.right
            anchors.rightMargin: 18
            y: parent.height - height - 16
            spacing: Theme.spacingL
            AppButton {
                objectName: "restoreDefaultButton"
                outlined: true
                text: Tr.t("استعادة الافتراضي", "Restore default")
                iconName: "undo"
                tint: "#128C7E"
                activeFocusOnTab: true
                onClicked: editor.restoreDefault()
                Keys.onReturnPressed: editor.restoreDefault()
            }
            AppButton {
                objectName: "saveTemplateButton"
                text: Tr.t("حفظ القالب", "Save template")
                iconName: "check"
                tint: "#128C7E"
                activeFocusOnTab: true
                onClicked: if (editor.save()) root.close()
                Keys.onReturnPressed: if (editor.save()) root.close()
            }
        }
    }
}
