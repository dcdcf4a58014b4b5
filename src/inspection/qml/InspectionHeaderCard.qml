pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Inspection

// The page's head: what the check is with the two figures, and beside it (from 900 px inside
// the card) or below it the device choice, the device list, the technician field and the two
// buttons.
SoftCard {
    id: root
    required property DeviceInspectionState inspection
    padding: 18

    readonly property bool sideBySide: root.inspection.layout.headerSideBySide(root.availableWidth)

    GridLayout {
        width: root.availableWidth
        columns: root.sideBySide ? 2 : 1
        columnSpacing: 18
        rowSpacing: Theme.spacingXxxl

        ColumnLayout {
            objectName: "infoBlock"
            Layout.fillWidth: true
            Layout.preferredWidth: root.sideBySide ? (root.availableWidth - 18) * 0.6 : root.availableWidth
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spacingL
            RowLayout {
                spacing: Theme.spacingXl
                Rectangle {
                    width: 44; height: 44; radius: Theme.radiusXl
                    color: Theme.alpha(Theme.inspectionBlue, Theme.isDark ? 0.18 : 0.10)
                    InspectionIcon { anchors.centerIn: parent; name: "file-search"; size: 24; color: Theme.inspectionBlue }
                }
                Text {
                    objectName: "headerTitle"
                    Layout.fillWidth: true
                    text: Tr.t("فحص الجهاز", "Device check")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.sp(root.sideBySide ? 22 : 19)
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Text {
                Layout.fillWidth: true
                text: Tr.t("أقسام فحص مباشرة لجهاز Android المتصل عبر ADB، مع فحص IMEI لكشف الاشتباه بالتزوير.",
                           "Direct Android ADB check sections, including IMEI validation for spoofing suspicion.")
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                horizontalAlignment: Text.AlignLeft
            }
            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                InspectionMiniStat {
                    objectName: "devicesFigure"
                    label: Tr.t("الأجهزة", "Devices")
                    value: root.inspection.devicesFigure
                    tone: Theme.inspectionBlue
                    iconName: "smartphone"
                }
                InspectionMiniStat {
                    objectName: "adbFigure"
                    label: "ADB"
                    value: root.inspection.adbName
                    tone: Theme.inspectionCyan
                    iconName: "link"
                }
            }
        }

        ColumnLayout {
            objectName: "controlsBlock"
            Layout.fillWidth: true
            Layout.preferredWidth: root.sideBySide ? (root.availableWidth - 18) * 0.4 : root.availableWidth
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spacingL

            Text {
                Layout.fillWidth: true
                text: Tr.t("الجهاز المتصل", "Connected device")
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignLeft
            }
            AppComboBox {
                id: deviceBox
                objectName: "deviceBox"
                Layout.fillWidth: true
                implicitHeight: 46
                model: root.inspection.readyDevices
                textRole: "title"
                currentIndex: root.inspection.selectedIndex
                enabled: !root.inspection.inspecting
                activeFocusOnTab: true
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                onActivated: (index) => {
                    root.inspection.chooseDevice(root.inspection.readyDevices[index].serial)
                    currentIndex = Qt.binding(() => root.inspection.selectedIndex)
                }
                Keys.onReturnPressed: deviceBox.popup.open()
                Keys.onEnterPressed: deviceBox.popup.open()
                background: Rectangle {
                    radius: Theme.fieldRadius + 2
                    color: Theme.fieldFill
                    border.width: deviceBox.activeFocus ? 1.6 : 1
                    border.color: deviceBox.activeFocus ? Theme.inspectionBlue : Theme.surfaceBorder
                    opacity: deviceBox.enabled ? 1 : 0.6
                }
                contentItem: RowLayout {
                    spacing: Theme.spacingL
                    InspectionIcon { Layout.leftMargin: 12; name: "desktop"; size: 18; color: Theme.inspectionBlue }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        LayoutMirroring.enabled: false
                        text: deviceBox.currentIndex >= 0 ? "\u2066" + deviceBox.displayText + "\u2069" : ""
                        color: Theme.text
                        font: deviceBox.font
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                delegate: ItemDelegate {
                    id: option
                    required property var modelData
                    required property int index
                    width: deviceBox.width
                    highlighted: deviceBox.highlightedIndex === option.index
                    contentItem: Text {
                        textFormat: Text.PlainText
                        LayoutMirroring.enabled: false
                        text: "\u2066" + option.modelData.title + "\u2069"
                        color: Theme.text
                        font: deviceBox.font
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                    background: Rectangle { color: option.highlighted ? Theme.hover : Theme.card }
                }
            }
            InspectionAdbDevicesList {
                objectName: "devicesList"
                Layout.fillWidth: true
                visible: root.inspection.showsDeviceList
                adbPath: root.inspection.adbPath
                devices: root.inspection.devices
            }
            TextField {
                id: technicianField
                objectName: "technicianField"
                Layout.fillWidth: true
                implicitHeight: 46
                placeholderText: Tr.t("اسم الفني", "Technician name")
                text: root.inspection.technicianName
                onTextEdited: root.inspection.technicianName = text
                onAccepted: technicianField.nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
                color: Theme.text
                placeholderTextColor: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                // Paddings do not mirror: the icon's side follows the reading direction.
                leftPadding: technicianField.LayoutMirroring.enabled ? 12 : 40
                rightPadding: technicianField.LayoutMirroring.enabled ? 40 : 12
                horizontalAlignment: Text.AlignLeft
                background: Rectangle {
                    radius: Theme.fieldRadius + 2
                    color: Theme.fieldFill
                    border.width: technicianField.activeFocus ? 1.6 : 1
                    border.color: technicianField.activeFocus ? Theme.inspectionBlue : Theme.surfaceBorder
                    InspectionIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "user"
                        size: 18
                        color: Theme.textSecondary
                    }
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                AppButton {
                    id: startButton
                    objectName: "startButton"
                    text: root.inspection.inspecting ? Tr.t("جارٍ الفحص...", "Scanning...") : Tr.t("بدء الفحص", "Start scan")
                    iconName: "play"
                    tint: Theme.inspectionBlue
                    enabled: root.inspection.canStart
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.inspection.start()
                    Keys.onReturnPressed: root.inspection.start()
                    Keys.onEnterPressed: root.inspection.start()
                    Spinner {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        visible: root.inspection.inspecting
                        size: 16
                        strokeWidth: 2
                        color: Theme.textOnAccent
                    }
                }
                AppButton {
                    id: refreshButton
                    objectName: "refreshButton"
                    text: Tr.t("تحديث الأجهزة", "Refresh")
                    iconName: "refresh"
                    outlined: true
                    tint: Theme.inspectionBlue
                    enabled: root.inspection.canRefresh
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.inspection.refresh()
                    Keys.onReturnPressed: root.inspection.refresh()
                    Keys.onEnterPressed: root.inspection.refresh()
                    Spinner {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        visible: root.inspection.refreshing
                        size: 16
                        strokeWidth: 2
                        color: Theme.inspectionBlue
                    }
                }
            }
        }
    }
}
