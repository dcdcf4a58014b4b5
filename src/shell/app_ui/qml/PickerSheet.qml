import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A bottom sheet that picks one record: the handle, a search field and the matching rows, or
// a grey "No matches found" in their place. The opener gives the rows and draws each one;
// `rowChosen` carries the row's map and closes the sheet. Enter in the search takes the one
// match a search leaves.
AppDialog {
    id: root
    property string searchHint
    property var rows: []
    property alias query: search.text
    // Draws one row; it gets `modelData` (the row's map) and `index`.
    property Component rowDelegate: null
    signal rowChosen(var row)
    signal queryEdited(string text)

    function choose(row) {
        root.rowChosen(row);
        root.close();
    }

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768

    dim: true
    width: Math.min(720, windowWidth)
    height: Math.round(windowHeight * 0.78)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0
    // The search takes the keyboard as the sheet opens, before its slide has ended.
    focus: true
    onOpened: search.forceActiveFocus()

    enter: Transition {
        NumberAnimation { property: "y"; from: root.windowHeight; to: root.windowHeight - root.height; duration: 180; easing.type: Easing.OutCubic }
    }

    centred: false
    cornerRadius: Theme.cardRadius
    squareBottom: true

    contentItem: ColumnLayout {
        // A popup is not an item: the mirroring starts at its content.
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXl

        SheetHandle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
        }
        TextField {
            id: search
            objectName: "pickerSheetSearch"
            focus: true
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            placeholderText: root.searchHint
            color: Theme.text
            placeholderTextColor: Theme.muted
            font.pixelSize: Theme.bodyMedium
            selectByMouse: true
            horizontalAlignment: Text.AlignLeft
            leftPadding: Tr.isRightToLeft ? 12 : 40
            rightPadding: Tr.isRightToLeft ? 40 : 12
            onTextEdited: root.queryEdited(text)
            onAccepted: if (root.rows.length === 1) root.choose(root.rows[0])
            Keys.onDownPressed: list.forceActiveFocus()
            background: Rectangle {
                implicitHeight: 44
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? Theme.accent : Theme.surfaceBorder
            }
            AppIcon {
                name: "search"
                size: 18
                color: search.activeFocus ? Theme.accent : Theme.muted
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 12
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: list
                objectName: "pickerSheetList"
                anchors.fill: parent
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                anchors.bottomMargin: 12
                clip: true
                spacing: Theme.spacingS
                keyNavigationEnabled: true
                model: root.rows
                delegate: root.rowDelegate
                ScrollBar.vertical: ScrollBar {}
            }
            Label {
                objectName: "pickerSheetEmpty"
                anchors.centerIn: parent
                visible: root.rows.length === 0
                text: Tr.t("لا توجد نتائج", "No matches found")
                color: Theme.muted
                font.pixelSize: Theme.bodyMedium
            }
        }
    }
}
