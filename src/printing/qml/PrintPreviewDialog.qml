pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Printing

// The preview before printing: what will print, on which paper, and the one answer.
AppDialog {
    id: root
    required property PrintPreviewDialogState preview

    readonly property real windowWidth: parent ? parent.width : 1024
    readonly property real windowHeight: parent ? parent.height : 768
    readonly property color accent: Theme.accent

    objectName: "printPreviewDialog"
    dim: true
    width: preview.dialogWidth(windowWidth)
    height: preview.dialogHeight(windowHeight)
    x: Math.round((windowWidth - width) / 2)
    y: Math.round((windowHeight - height) / 2)
    padding: 0
    // Closing without Print (Escape, a tap outside) cancels; the first answer counts.
    onClosed: preview.answer(false)
    Component.onCompleted: preview.renderPages()

    centred: false
    cornerRadius: Theme.cardRadius

    // A Popup is no Item, so mirroring set on it reaches nothing: its content item carries it.
    contentItem: ColumnLayout {
        spacing: 0
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.gapLarge
            spacing: Theme.gap + 4
            Rectangle {
                width: 40; height: 40; radius: Theme.radiusL
                color: Theme.alpha(root.accent, 0.14)
                AppIcon { anchors.centerIn: parent; name: "layers"; color: root.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Text {
                    textFormat: Text.PlainText
                    objectName: "previewTitle"
                    Layout.fillWidth: true
                    text: root.preview.title
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleMedium
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "previewJobName"
                    Layout.fillWidth: true
                    text: root.preview.jobName
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
            AbstractButton {
                id: closeButton
                objectName: "previewCloseButton"
                implicitWidth: 36; implicitHeight: 36
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.text: root.preview.cancelLabel
                background: Rectangle { radius: Theme.radiusTile; color: closeButton.hovered ? Theme.hover : Theme.transparent }
                contentItem: Item { AppIcon { anchors.centerIn: parent; name: "x"; color: Theme.textSecondary } }
                onClicked: { root.preview.answer(false); root.close() }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.gapLarge
            Layout.rightMargin: Theme.gapLarge
            spacing: Theme.gap
            Rectangle {
                implicitWidth: paperLabel.implicitWidth + 20
                implicitHeight: paperLabel.implicitHeight + 8
                radius: height / 2
                color: Theme.alpha(root.accent, 0.14)
                Text {
                    id: paperLabel
                    textFormat: Text.PlainText
                    objectName: "previewPaperLabel"
                    anchors.centerIn: parent
                    text: root.preview.paperLabel
                    color: root.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.Bold
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "previewSendAs"
                Layout.fillWidth: true
                text: root.preview.sendAsLine
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.gapLarge
            radius: Theme.radiusXxl
            color: Theme.raised
            clip: true

            ScrollView {
                id: scroller
                objectName: "previewScroll"
                anchors.fill: parent
                anchors.margins: 8
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                Column {
                    width: scroller.availableWidth
                    spacing: Theme.spacingXl
                    topPadding: 8
                    bottomPadding: 8

                    // The raster image exactly as it will print, on a white card.
                    Rectangle {
                        objectName: "previewImageCard"
                        visible: !root.preview.isPdf
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: root.preview.imageDisplayWidth(root.width) + 16
                        height: imageView.height + 16
                        color: Theme.paper
                        radius: Theme.radiusS
                        border.color: Theme.surfaceBorder
                        PrintPreviewImage {
                            id: imageView
                            objectName: "previewImage"
                            x: 8; y: 8
                            width: root.preview.imageDisplayWidth(root.width)
                            height: width * root.preview.imageAspect
                            image: root.preview.image
                        }
                    }

                    // A page of the format while the pages render.
                    Rectangle {
                        objectName: "previewRendering"
                        visible: root.preview.isPdf && root.preview.isRendering && root.preview.pages.length === 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: root.preview.pdfPageWidth(root.width)
                        height: width * root.preview.pageAspect
                        color: Theme.paper
                        radius: Theme.radiusXs
                        Spinner { anchors.centerIn: parent }
                    }

                    Repeater {
                        model: root.preview.isPdf ? root.preview.pages : []
                        delegate: Rectangle {
                            id: pageCard
                            required property var modelData
                            required property int index
                            objectName: "previewPage" + index
                            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                            width: root.preview.pdfPageWidth(root.width)
                            height: pageImage.height
                            color: Theme.paper
                            border.color: Theme.surfaceBorder
                            PrintPreviewImage {
                                id: pageImage
                                width: parent.width
                                height: pageCard.modelData.width > 0 ? width * pageCard.modelData.height / pageCard.modelData.width : width
                                image: pageCard.modelData
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.gapLarge
            Layout.rightMargin: Theme.gapLarge
            Layout.bottomMargin: Theme.gapLarge
            spacing: Theme.gap
            Text {
                textFormat: Text.PlainText
                objectName: "previewHint"
                Layout.fillWidth: true
                text: root.preview.hint
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            AppButton {
                objectName: "previewCancelButton"
                outlined: true
                text: root.preview.cancelLabel
                onClicked: { root.preview.answer(false); root.close() }
            }
            AppButton {
                objectName: "previewPrintButton"
                iconName: "printer"
                tint: root.accent
                text: root.preview.printLabel
                onClicked: { root.preview.answer(true); root.close() }
            }
        }
    }
}
