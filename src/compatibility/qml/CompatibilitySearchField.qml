import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// The caption, the input with its phone icon and clear button, and the square search button.
// Enter submits whenever there is text, also while a search runs (the newest answer wins).
Column {
    id: root
    property string leafTitle
    property bool searching: false
    property alias text: input.text
    readonly property bool hasText: input.text.trim().length > 0
    signal edited(string text)
    signal cleared()
    signal submitted()

    function focusInput() { input.forceActiveFocus(); }
    function releaseFocus() { input.focus = false; }

    spacing: Theme.spacingS
    Row {
        width: parent.width
        spacing: Theme.spacingS
        AppIcon { name: "search"; size: 14; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
        Label {
            textFormat: Text.PlainText
            width: parent.width - 20 - (searchingLabel.visible ? searchingLabel.width + 6 : 0)
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("بحث داخل ", "Search in ") + root.leafTitle
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.muted
        }
        Label {
            id: searchingLabel
            visible: root.searching
            text: Tr.t("جاري البحث", "Searching")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.sky
        }
    }
    Row {
        width: parent.width
        spacing: Theme.spacingL
        TextField {
            id: input
            objectName: "searchInput"
            width: parent.width - 66
            height: 56
            leftPadding: 44
            rightPadding: clearButton.visible ? 44 : 14
            placeholderText: Tr.t("اسم الجهاز أو رقم الموديل", "Device name or model number")
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLarge
            color: Theme.text
            placeholderTextColor: Theme.muted
            horizontalAlignment: Text.AlignLeft
            onTextEdited: root.edited(text)
            onAccepted: {
                if (root.hasText)
                    root.submitted();
            }
            background: Rectangle {
                radius: Theme.radiusXxl
                color: Theme.fieldFill
                border.width: input.activeFocus ? 2 : 1
                border.color: input.activeFocus ? Theme.sky : Theme.surfaceBorder
            }
            AppIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "smartphone"
                size: 18
                color: Theme.muted
            }
            AbstractButton {
                id: clearButton
                objectName: "clearButton"
                visible: root.hasText
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                focusPolicy: Qt.StrongFocus
                Accessible.name: Tr.t("مسح", "Clear")
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                onClicked: root.cleared()
                Keys.onReturnPressed: clearButton.clicked()
                Keys.onEnterPressed: clearButton.clicked()
                background: Rectangle { radius: Theme.radiusXxl; color: clearButton.visualFocus ? Theme.hover : Theme.transparent }
                contentItem: Item { AppIcon { anchors.centerIn: parent; name: "x"; size: 16; color: Theme.muted } }
            }
        }
        AbstractButton {
            id: searchButton
            objectName: "searchButton"
            width: 56
            height: 56
            enabled: !root.searching && root.hasText
            focusPolicy: Qt.StrongFocus
            Accessible.name: Tr.t("بحث", "Search")
            onClicked: root.submitted()
            Keys.onReturnPressed: searchButton.clicked()
            Keys.onEnterPressed: searchButton.clicked()
            background: Rectangle {
                radius: Theme.radiusXxl
                color: Theme.sky
                opacity: searchButton.enabled || root.searching ? 1 : 0.45
                border.width: searchButton.visualFocus ? 2 : 0
                border.color: Theme.titleText
            }
            contentItem: Item {
                Spinner { anchors.centerIn: parent; visible: root.searching; size: 20; color: Theme.onColour }
                AppIcon { anchors.centerIn: parent; visible: !root.searching; name: "search"; size: 22; color: Theme.onColour }
            }
        }
    }
}
