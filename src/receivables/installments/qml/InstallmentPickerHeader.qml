import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// The top of the installment pickers. As a dialog: a tinted tile with the icon, the title
// with the subtitle under it, and Close; as a sheet: the handle over the title and Close.
ColumnLayout {
    id: root
    property bool dialogMode: true
    property string iconName
    property string title
    property string subtitle
    signal closeRequested()

    spacing: Theme.spacingM
    SheetHandle { visible: !root.dialogMode; Layout.alignment: Qt.AlignHCenter }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXl
        Rectangle {
            visible: root.dialogMode
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: Theme.radiusXl
            color: Theme.alpha(Theme.accent, 0.12)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: 22; color: Theme.accent }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                textFormat: Text.PlainText
                objectName: "pickerTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.title
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                textFormat: Text.PlainText
                objectName: "pickerSubtitle"
                visible: root.dialogMode
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.subtitle
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                elide: Text.ElideRight
            }
        }
        PillIconButton {
            objectName: "pickerCloseButton"
            iconName: "x"
            tint: Theme.textSecondary
            tooltip: Tr.t("إغلاق", "Close")
            onClicked: root.closeRequested()
        }
    }
}
