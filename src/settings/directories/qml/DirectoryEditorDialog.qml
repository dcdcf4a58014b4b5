import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The add and edit dialog of a technician or a category: one or two fields, "Cancel" and the
// confirming button. Only the confirming button (or Enter in the last field) starts the
// operation; Escape or a press outside closes it with no result.
AppDialog {
    id: root
    property string confirmText
    property string firstIcon
    property string firstHint
    property bool hasSecond: false
    property string secondIcon
    property string secondHint
    // Whether the first field takes the focus when the dialog opens.
    property bool focusFirst: true
    property alias firstText: firstField.text
    property alias secondText: secondField.text
    signal confirmed(string first, string second)

    function show(first, second) {
        firstField.text = first;
        secondField.text = second;
        root.open();
    }

    parent: Overlay.overlay
    sideRoom: 40
    Overlay.modal: Rectangle { color: Theme.scrim }
    onOpened: {
        if (root.focusFirst)
            firstField.forceActiveFocus();
        else
            confirmButton.forceActiveFocus();
    }
    cornerRadius: Theme.cardRadius
    header: null
    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl
        Label {
            textFormat: Text.PlainText
            objectName: "dialogTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.title
            font.pixelSize: Theme.titleMedium
            font.weight: Font.ExtraBold
            color: Theme.titleText
        }
        DirectoryField {
            id: firstField
            objectName: "firstField"
            iconName: root.firstIcon
            placeholderText: root.firstHint
            onAccepted: {
                if (root.hasSecond)
                    secondField.forceActiveFocus();
                else
                    root.accept();
            }
        }
        DirectoryField {
            id: secondField
            objectName: "secondField"
            visible: root.hasSecond
            iconName: root.secondIcon
            placeholderText: root.secondHint
            inputMethodHints: Qt.ImhDialableCharactersOnly
            onAccepted: root.accept()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "cancelButton"
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("إلغاء", "Cancel")
                onClicked: root.reject()
                Keys.onReturnPressed: root.reject()
            }
            AppButton {
                id: confirmButton
                objectName: "confirmButton"
                text: root.confirmText
                onClicked: root.accept()
                Keys.onReturnPressed: root.accept()
            }
        }
    }
    onAccepted: root.confirmed(firstField.text, secondField.text)
}
