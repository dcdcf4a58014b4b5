pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Compatibility

// Beside the desktop list pane: the chosen record in full, or a placeholder until one is chosen.
// Choosing another record fades to it.
Rectangle {
    id: root
    required property CompatibilityPageState form
    property var record: ({})
    property color accent: Theme.sky
    readonly property bool hasRecord: record !== undefined && record.rowKey !== undefined

    radius: Theme.radiusTile
    color: Theme.card
    border.width: 1
    border.color: Theme.isDark ? Theme.cardBorder : Theme.surfaceBorder
    clip: true

    property string shownKey: hasRecord ? "compatibility-detail-" + record.rowKey : "compatibility-detail-placeholder"
    onShownKeyChanged: fade.restart()
    NumberAnimation { id: fade; target: content; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }

    Item {
        id: content
        anchors.fill: parent

        Column {
            objectName: "detailPlaceholder"
            visible: !root.hasRecord
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 360)
            spacing: Theme.spacingXl
            Rectangle {
                width: 72; height: 72; radius: 36
                anchors.horizontalCenter: parent.horizontalCenter
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12)
                AppIcon { anchors.centerIn: parent; name: "smartphone"; size: 32; color: root.accent }
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Tr.t("تفاصيل التوافق", "Compatibility details")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleMedium
                font.weight: Font.Black
                color: Theme.titleText
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Tr.t("اختر جهازاً من قائمة النتائج", "Select a device from the results")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                color: Theme.muted
            }
        }

        Item {
            objectName: "detailRecord"
            visible: root.hasRecord
            anchors.fill: parent
            anchors.margins: 20

            Item {
                id: top
                width: parent.width
                height: 64
                Rectangle {
                    id: phoneTile
                    anchors.left: parent.left
                    width: 52; height: 52; radius: Theme.radiusXxl
                    anchors.verticalCenter: parent.verticalCenter
                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, Theme.isDark ? 0.18 : 0.10)
                    AppIcon { anchors.centerIn: parent; name: "smartphone"; size: 26; color: root.accent }
                }
                Column {
                    anchors.left: phoneTile.right
                    anchors.leftMargin: 14
                    anchors.right: bigCount.left
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        textFormat: Text.PlainText
                        visible: text.length > 0
                        width: parent.width
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: root.hasRecord ? root.record.labelLine : ""
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelMedium
                        font.weight: Font.Bold
                        color: root.accent
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "detailTitle"
                        width: parent.width
                        maximumLineCount: 2
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: root.hasRecord ? root.record.title : ""
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleLarge
                        font.weight: Font.Black
                        color: Theme.titleText
                    }
                }
                Column {
                    id: bigCount
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.hasRecord ? String(root.record.matchCount) : ""
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.headlineSmall
                        font.weight: Font.Black
                        color: root.accent
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Tr.t("توافق", "matches")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelSmall
                        color: Theme.muted
                    }
                }
            }
            Rectangle { id: hairline; anchors.top: top.bottom; anchors.topMargin: 14; width: parent.width; height: 1; color: Theme.divider }

            Flickable {
                id: bodyScroll
                anchors.top: hairline.bottom
                anchors.topMargin: 14
                anchors.bottom: parent.bottom
                width: parent.width
                contentWidth: width
                contentHeight: detailBody.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                Column {
                    id: detailBody
                    width: bodyScroll.width
                    spacing: Theme.spacingXl
                    readonly property var lines: root.hasRecord ? root.record.visibleMatches : []
                    Row {
                        spacing: Theme.spacingL
                        Rectangle {
                            width: 34; height: 34; radius: Theme.radiusM
                            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12)
                            AppIcon { anchors.centerIn: parent; name: "link"; size: 16; color: root.accent }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Label {
                                text: Tr.t("الأجهزة المتوافقة", "Compatible devices")
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.titleSmall
                                font.weight: Font.Black
                                color: Theme.titleText
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "detailDeviceCount"
                                text: detailBody.lines.length + " " + Tr.t("جهاز", "devices")
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelSmall
                                color: Theme.muted
                            }
                        }
                    }
                    Label {
                        visible: detailBody.lines.length === 0
                        width: parent.width
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("لا توجد تفاصيل توافق لهذا الجهاز", "No compatibility details for this device")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        color: Theme.muted
                    }
                    Flow {
                        objectName: "detailTiles"
                        visible: detailBody.lines.length > 0
                        width: parent.width
                        spacing: Theme.spacingL
                        Repeater {
                            model: detailBody.lines
                            Rectangle {
                                id: matchTile
                                required property string modelData
                                width: root.form.measures.detailTileWidth(detailBody.width)
                                height: Math.max(44, tileText.implicitHeight + 16)
                                radius: Theme.radiusL
                                color: Theme.isDark ? Theme.raised : Theme.fieldFill
                                Rectangle {
                                    id: check
                                    anchors.left: parent.left
                                    anchors.leftMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 22; height: 22; radius: 11
                                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16)
                                    AppIcon { anchors.centerIn: parent; name: "check"; size: 12; color: root.accent }
                                }
                                Label {
                                    id: tileText
                                    textFormat: Text.PlainText
                                    anchors.left: check.right
                                    anchors.leftMargin: 8
                                    anchors.right: parent.right
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    maximumLineCount: 2
                                    wrapMode: Text.WordWrap
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    text: matchTile.modelData
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySmall
                                    color: Theme.text
                                }
                            }
                        }
                    }
                    CompatibilityInfoBox {
                        visible: root.hasRecord && root.record.extraInfo.length > 0
                        width: parent.width
                        text: root.hasRecord ? root.record.extraInfo : ""
                        accent: root.accent
                    }
                }
            }
        }
    }
}
