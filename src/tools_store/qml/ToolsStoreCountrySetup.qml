import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore

// The account's first visit: the country is chosen once and confirmed with the backend.
Flickable {
    id: root
    required property ToolsStorePageState store
    required property bool embedded
    signal pickCountry()

    readonly property real sideMargin: root.embedded ? 24 : 20
    readonly property real topMargin: root.embedded ? 28 : 20
    contentWidth: width
    contentHeight: column.implicitHeight + topMargin + 32
    clip: true

    ColumnLayout {
        id: column
        width: Math.min(620, root.width - 2 * root.sideMargin)
        x: (root.width - width) / 2
        y: root.topMargin
        spacing: Theme.spacingXl

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 64
            height: 64
            radius: Theme.radiusTile
            color: Theme.alpha(ToolsStorePalette.selection, 0.12)
            AppIcon { anchors.centerIn: parent; name: "globe"; size: 30; color: ToolsStorePalette.selection }
        }
        Label {
            Layout.fillWidth: true
            text: Tr.t("إكمال التسجيل", "Complete registration")
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleLarge
            font.weight: Font.Black
            color: Theme.titleText
        }
        Label {
            Layout.fillWidth: true
            text: Tr.t("اختر بلدك للمتابعة وإكمال التسجيل.", "Choose your country to continue and complete registration.")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            color: Theme.textSecondary
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: Tr.t("الدولة", "Country")
            horizontalAlignment: Text.AlignLeft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLarge
            font.weight: Font.Bold
            color: Theme.text
        }
        AbstractButton {
            id: selector
            objectName: "countrySelector"
            Layout.fillWidth: true
            implicitHeight: 68
            enabled: !root.store.setup.completingSetup
            hoverEnabled: true
            onClicked: root.pickCountry()
            background: Rectangle {
                radius: Theme.radiusXl
                color: selector.hovered ? Theme.hover : Theme.fieldFill
                border.width: 1
                border.color: Theme.surfaceBorder
                opacity: selector.enabled ? 1 : 0.6
            }
            contentItem: RowLayout {
                spacing: Theme.spacingXl
                Item {
                    Layout.leftMargin: 14
                    implicitWidth: 36
                    implicitHeight: 36
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: root.store.setup.setupCountryFlag.length > 0
                        text: root.store.setup.setupCountryFlag
                        font.pixelSize: 28
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: root.store.setup.setupCountryFlag.length === 0
                        name: "globe"
                        size: 24
                        color: Theme.muted
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs
                    Label {
                        textFormat: Text.PlainText
                        objectName: "countryName"
                        Layout.fillWidth: true
                        text: root.store.setup.setupCountryName
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyLarge
                        font.weight: Font.Bold
                        color: Theme.text
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.store.setup.setupCountryCode.length > 0 ? root.store.setup.setupCountryCode
                                                                      : Tr.t("اختر بلدك للمتابعة", "Choose your country to continue")
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                }
                AppIcon {
                    Layout.rightMargin: 14
                    name: "chevron-right"
                    mirror: Tr.isRightToLeft
                    size: 18
                    color: Theme.muted
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "setupError"
            Layout.fillWidth: true
            visible: root.store.setup.setupErrorMessage.length > 0
            text: root.store.setup.setupErrorMessage
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: ToolsStorePalette.error
        }
        AppButton {
            objectName: "completeSetupButton"
            Layout.fillWidth: true
            Layout.topMargin: 8
            tint: ToolsStorePalette.selection
            enabled: root.store.setup.canCompleteSetup
            iconName: root.store.setup.completingSetup ? "" : "check"
            text: Tr.t("إكمال التسجيل", "Complete registration")
            onClicked: root.store.setup.completeSetup()
            Spinner {
                visible: root.store.setup.completingSetup
                size: 18
                color: Theme.textOnAccent
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 16
            }
        }
    }
}
