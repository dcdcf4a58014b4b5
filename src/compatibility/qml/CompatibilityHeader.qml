import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Compatibility

// The overview's header: the data status with the time of the last update, the two totals and
// the refresh button (disabled while the page loads). A blue banner with a circuit drawing,
// or on the desktop a card of the page surface.
Item {
    id: root
    required property CompatibilityPageState form
    property bool desktop: false
    readonly property bool hasData: form.summary.hasData
    signal refresh()

    implicitHeight: desktop ? desktopCard.implicitHeight : banner.implicitHeight

    component Metric: Row {
        id: metric
        property string label
        property string value
        property string icon
        property color color: Theme.onColour
        property bool tiled: false
        spacing: Theme.spacingL
        Rectangle {
            visible: metric.tiled
            width: 36; height: 36; radius: 11
            color: Qt.rgba(metric.color.r, metric.color.g, metric.color.b, 0.14)
            anchors.verticalCenter: parent.verticalCenter
            AppIcon { anchors.centerIn: parent; name: metric.icon; size: 18; color: metric.color }
        }
        AppIcon { visible: !metric.tiled; name: metric.icon; size: 20; color: metric.color; anchors.verticalCenter: parent.verticalCenter }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Label {
                textFormat: Text.PlainText
                text: metric.value
                font.family: Theme.fontFamily
                font.pixelSize: Theme.typeSize(metric.tiled ? 18 : 22)
                font.weight: Font.Black
                color: metric.tiled ? Theme.titleText : Theme.onColour
            }
            Label {
                textFormat: Text.PlainText
                text: metric.label
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                color: metric.tiled ? Theme.muted : Qt.rgba(1, 1, 1, 0.78)
            }
        }
    }

    component RefreshButton: AbstractButton {
        id: refreshButton
        property color tint: Theme.onColour
        property color fill: Qt.rgba(1, 1, 1, 0.16)
        objectName: "refreshButton"
        width: 42
        height: 42
        focusPolicy: Qt.StrongFocus
        Accessible.name: Tr.t("تحديث", "Refresh")
        ToolTip.visible: hovered
        ToolTip.text: Accessible.name
        Keys.onReturnPressed: refreshButton.clicked()
        Keys.onEnterPressed: refreshButton.clicked()
        opacity: enabled ? 1 : 0.45
        background: Rectangle {
            radius: Theme.radiusL
            color: refreshButton.fill
            border.width: refreshButton.visualFocus ? 2 : 0
            border.color: refreshButton.tint
        }
        contentItem: Item { AppIcon { anchors.centerIn: parent; name: "refresh"; size: 20; color: refreshButton.tint } }
    }

    Rectangle {
        id: banner
        objectName: "headerBanner"
        visible: !root.desktop
        width: parent.width
        implicitHeight: bannerColumn.implicitHeight + 36
        radius: Theme.radiusDialog
        color: root.form.measures.blue
        clip: true
        Canvas {
            anchors.fill: parent
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d");
                const w = width, h = height;
                ctx.reset();
                ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.10);
                ctx.lineWidth = 1.1;
                const lines = [[[0.05, 0.25], [0.22, 0.25], [0.28, 0.10]],
                               [[0.02, 0.78], [0.18, 0.78], [0.24, 0.62], [0.41, 0.62]],
                               [[0.55, 0], [0.55, 0.18], [0.68, 0.32]],
                               [[1, 0.45], [0.86, 0.45], [0.79, 0.58]]];
                for (const line of lines) {
                    ctx.beginPath();
                    ctx.moveTo(line[0][0] * w, line[0][1] * h);
                    for (let i = 1; i < line.length; ++i)
                        ctx.lineTo(line[i][0] * w, line[i][1] * h);
                    ctx.stroke();
                }
                ctx.fillStyle = Qt.rgba(1, 1, 1, 0.18);
                for (const dot of [[0.05, 0.25], [0.41, 0.62], [0.55, 0.18], [0.79, 0.58]]) {
                    ctx.beginPath();
                    ctx.arc(dot[0] * w, dot[1] * h, 2.5, 0, 2 * Math.PI);
                    ctx.fill();
                }
            }
        }
        KorvantaLogoMark {
            size: 120
            overDark: true
            opacity: 0.12
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -24
            anchors.bottomMargin: -28
        }
        Column {
            id: bannerColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 18
            spacing: Theme.spacingXl
            Item {
                width: parent.width
                height: Math.max(42, statusLine.implicitHeight)
                Rectangle {
                    id: dot
                    anchors.left: parent.left
                    width: 9; height: 9; radius: 4.5
                    anchors.verticalCenter: parent.verticalCenter
                    color: Qt.lighter(root.hasData ? root.form.measures.green : root.form.measures.amber, 1.45)
                }
                Label {
                    id: statusLine
                    textFormat: Text.PlainText
                    objectName: "headerStatus"
                    anchors.left: dot.right
                    anchors.leftMargin: 8
                    anchors.right: bannerRefresh.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: root.hasData ? Tr.t("كورفانتا rez • آخر تحديث ", "Korvanta Ruzo • Updated ") + root.form.summary.updatedLabel
                                       : Tr.t("كورفانتا rez • بانتظار البيانات", "Korvanta Ruzo • Waiting for data")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                RefreshButton {
                    id: bannerRefresh
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: !root.form.isLoading
                    onClicked: root.refresh()
                }
            }
            Column {
                width: parent.width
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("دليل توافق القطع", "Parts compatibility")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.headlineSmall
                    font.weight: Font.Black
                    color: Theme.onColour
                }
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("بيانات محدثة من خادم كورفانتا", "Current data from the Korvanta server")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
            }
            Row {
                width: parent.width
                Metric {
                    width: (parent.width - 1) / 2
                    label: Tr.t("موديل", "Models")
                    value: root.form.summary.totalRecordsText
                    icon: "smartphone"
                }
                Rectangle { width: 1; height: 36; color: Qt.rgba(1, 1, 1, 0.25); anchors.verticalCenter: parent.verticalCenter }
                Metric {
                    width: (parent.width - 1) / 2
                    leftPadding: 16
                    label: Tr.t("توافق", "Matches")
                    value: root.form.summary.totalMatchesText
                    icon: "link"
                }
            }
        }
    }

    SoftCard {
        id: desktopCard
        objectName: "headerDesktop"
        visible: root.desktop
        width: parent.width
        padding: 16
        Rectangle {
            parent: desktopCard.background
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: 18
            anchors.bottomMargin: 18
            width: 4
            radius: 2
            color: root.form.measures.blue
        }
        Row {
            width: parent.width
            spacing: Theme.spacingXxxl
            KorvantaLogoMark { size: 48; framed: true; anchors.verticalCenter: parent.verticalCenter }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 48 - desktopMetrics.width - 42 - 48
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("دليل توافق القطع", "Parts compatibility")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleLarge
                    font.weight: Font.Black
                    color: Theme.titleText
                }
                Row {
                    spacing: Theme.spacingM
                    width: parent.width
                    Rectangle {
                        width: 8; height: 8; radius: Theme.radiusXs
                        anchors.verticalCenter: parent.verticalCenter
                        color: root.hasData ? root.form.measures.green : root.form.measures.amber
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "desktopStatus"
                        width: parent.width - 16
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: root.hasData ? Tr.t("بيانات الخادم محدثة • ", "Server data updated • ") + root.form.summary.updatedLabel
                                           : Tr.t("بانتظار بيانات الخادم", "Waiting for server data")
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        color: Theme.muted
                    }
                }
            }
            Row {
                id: desktopMetrics
                spacing: 18
                anchors.verticalCenter: parent.verticalCenter
                Metric { tiled: true; label: Tr.t("موديل", "Models"); value: root.form.summary.totalRecordsText; icon: "smartphone"; color: root.form.measures.blue }
                Rectangle { width: 1; height: 36; color: Theme.divider; anchors.verticalCenter: parent.verticalCenter }
                Metric { tiled: true; label: Tr.t("توافق", "Matches"); value: root.form.summary.totalMatchesText; icon: "link"; color: root.form.measures.green }
            }
            RefreshButton {
                anchors.verticalCenter: parent.verticalCenter
                enabled: !root.form.isLoading
                onClicked: root.refresh()
                tint: root.form.measures.blue
                fill: Qt.rgba(root.form.measures.blue.r, root.form.measures.blue.g, root.form.measures.blue.b, 0.12)
            }
        }
    }
}
