import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The bottom of the installment pickers: the summary, Cancel, and the apply button that is
// enabled only while something is chosen.
Item {
    id: root
    property bool dialogMode: true
    property string summary
    property string confirmLabel
    property string confirmIcon: "badge-check"
    property bool confirmEnabled: false
    signal cancelRequested()
    signal confirmRequested()

    implicitHeight: row.implicitHeight + 14
    Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: Theme.divider }
    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: Theme.spacingL
        Label {
            textFormat: Text.PlainText
            objectName: "pickerSummary"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.summary
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLarge
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppButton {
            objectName: "pickerCancelButton"
            outlined: true
            tint: Theme.textSecondary
            text: Tr.t("إلغاء", "Cancel")
            focusPolicy: Qt.StrongFocus
            onClicked: root.cancelRequested()
        }
        AppButton {
            objectName: "pickerApplyButton"
            iconName: root.confirmIcon
            text: root.confirmLabel
            enabled: root.confirmEnabled
            focusPolicy: Qt.StrongFocus
            onClicked: root.confirmRequested()
        }
    }
}
