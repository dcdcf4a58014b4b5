import QtQuick
import QtQuick.Controls
import Korvanta.AppUi

// One status of a content area, centred: "prompt" (search in the leaf), "loading", "empty"
// (no result, or no data loaded yet) and "error" (the service could not be reached).
Item {
    id: root
    property string kind: "prompt"
    property string label        // loading: what loads; prompt: the leaf's title
    property bool hasData: true  // empty: whether compatibility data exists
    property string actionLabel
    signal action()

    implicitHeight: column.implicitHeight + 96

    readonly property string iconName: kind === "prompt" ? "search"
                                      : kind === "error" ? "warning"
                                      : kind === "empty" ? (hasData ? "search-check" : "x-circle") : ""
    readonly property string title: kind === "prompt" ? Tr.t("البحث في ", "Search ") + label
                                  : kind === "loading" ? label
                                  : kind === "error" ? Tr.t("تعذر الوصول إلى بيانات التوافقات", "Could not reach compatibility data")
                                  : hasData ? Tr.t("لا توجد نتائج مطابقة", "No matching results")
                                            : Tr.t("لم يتم تحميل بيانات التوافقات بعد", "Compatibility data has not been loaded yet")
    readonly property string line: kind === "prompt" ? Tr.t("اسم الجهاز أو رقم الموديل", "Device name or model number")
                                 : kind === "empty" ? (hasData ? Tr.t("تحقق من اسم الجهاز أو رقم الموديل", "Check the device name or model number")
                                                               : Tr.t("تعذر الوصول إلى قاعدة البيانات حالياً", "The database is currently unavailable"))
                                 : ""

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: Theme.spacingXl
        Spinner {
            visible: root.kind === "loading"
            anchors.horizontalCenter: parent.horizontalCenter
            color: Theme.sky
        }
        Rectangle {
            visible: root.kind !== "loading"
            width: root.kind === "prompt" ? 84 : 64
            height: width
            radius: width / 2
            anchors.horizontalCenter: parent.horizontalCenter
            color: Qt.rgba(Theme.sky.r, Theme.sky.g, Theme.sky.b, 0.12)
            AppIcon { anchors.centerIn: parent; name: root.iconName; size: parent.width * 0.42; color: Theme.sky }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "statusTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.title
            font.family: Theme.fontFamily
            font.pixelSize: root.kind === "loading" ? Theme.bodyMedium : Theme.titleMedium
            font.weight: root.kind === "loading" ? Font.Normal : Font.Black
            color: root.kind === "loading" ? Theme.muted : Theme.titleText
        }
        Label {
            textFormat: Text.PlainText
            visible: text.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.line
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: Theme.muted
        }
        Button {
            id: actionButton
            objectName: "statusAction"
            visible: root.kind === "empty" || root.kind === "error"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            text: root.kind === "error" ? Tr.t("إعادة المحاولة", "Try again") : root.actionLabel
            font.family: Theme.fontFamily
            onClicked: root.action()
            Keys.onReturnPressed: actionButton.clicked()
            Keys.onEnterPressed: actionButton.clicked()
            icon.source: "qrc:/Korvanta/AppUi/icons/" + (root.kind === "empty" && root.hasData ? "x-circle" : "refresh") + ".svg"
            icon.color: Theme.sky
            icon.width: 18
            icon.height: 18
            palette.buttonText: Theme.sky
            background: Rectangle {
                implicitHeight: 40
                radius: Theme.radiusL
                color: Theme.transparent
                border.width: actionButton.visualFocus ? 2 : 1
                border.color: Theme.sky
            }
        }
    }
}
