import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Whatsapp

// The link itself: linked, the number with its check and disconnect buttons; not linked, the
// number field with its country, the pairing-code button and the way to the steps. The code
// when one is held, and the last error, under either.
WhatsappCard {
    id: root
    objectName: "connectionCard"
    required property WhatsappCenterState center
    signal stepsRequested()
    signal countryPickRequested()

    readonly property bool pane: root.center.isPane
    readonly property color stateTone: root.center.connected ? "#16A34A" : "#0F766E"

    Row {
        width: parent.width
        spacing: Theme.spacingXl
        Rectangle {
            width: 44
            height: 44
            radius: Theme.radiusXl
            color: Theme.alpha(root.stateTone, 0.14)
            AppIcon {
                anchors.centerIn: parent
                name: root.center.connected ? "check" : "link"
                size: 22
                color: root.center.connected ? "#16A34A" : "#0F766E"
            }
        }
        Column {
            width: parent.width - 56
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingXxs
            Text {
                textFormat: Text.PlainText
                objectName: "connectionTitle"
                width: parent.width
                text: root.center.connectionTitle
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textTitleSmall
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                objectName: "connectionLine"
                width: parent.width
                text: root.center.connectionLine
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
    }

    // Linked: check again, or unlink at once.
    Flow {
        visible: root.center.connected
        width: parent.width
        spacing: Theme.spacingL
        AppButton {
            objectName: "checkConnectionButton"
            text: Tr.t("فحص الاتصال", "Check connection")
            iconName: "refresh"
            tint: "#0F766E"
            enabled: !root.center.busy
            activeFocusOnTab: true
            onClicked: root.center.checkConnection()
            Keys.onReturnPressed: root.center.checkConnection()
        }
        AppButton {
            objectName: "disconnectButton"
            outlined: true
            text: root.pane ? Tr.t("فصل أو تغيير الرقم", "Disconnect or change number")
                            : Tr.t("فصل أو تغيير", "Disconnect or change")
            tint: Theme.danger
            enabled: !root.center.busy
            activeFocusOnTab: true
            onClicked: root.center.disconnectWhatsapp()
            Keys.onReturnPressed: root.center.disconnectWhatsapp()
        }
    }

    // Not linked: the number, its country, and the code.
    TextField {
        id: phoneField
        objectName: "phoneField"
        visible: !root.center.connected
        width: parent.width
        enabled: !root.center.busy
        text: root.center.phoneText
        onTextEdited: root.center.phoneText = text
        // The filled-in number is selected whenever the field takes the focus, and again when
        // the press that put the cursor in it ends, so what is typed replaces it.
        onActiveFocusChanged: if (activeFocus && root.center.phonePrefilled) selectAll()
        onReleased: if (root.center.phonePrefilled && selectedText.length === 0) selectAll()
        placeholderText: root.center.phoneHint
        inputMethodHints: Qt.ImhDialableCharactersOnly
        Accessible.name: Tr.t("رقم واتساب", "WhatsApp number")
        // The number reads left to right in every language; the country tag stays at the start.
        horizontalAlignment: Text.AlignLeft
        LayoutMirroring.enabled: false
        leftPadding: countryTag.width + 20
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLarge
        color: Theme.text
        onAccepted: root.center.requestPairingCode()
        background: Rectangle {
            implicitHeight: 50
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: phoneField.activeFocus ? 2 : 1
            border.color: phoneField.activeFocus ? "#128C7E" : Theme.surfaceBorder
        }
        AbstractButton {
            id: countryTag
            objectName: "countryTag"
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height - 12
            width: tagRow.implicitWidth + 16
            enabled: !root.center.busy
            activeFocusOnTab: true
            Accessible.name: Tr.t("الدولة", "Country")
            onClicked: root.countryPickRequested()
            Keys.onReturnPressed: root.countryPickRequested()
            background: Rectangle {
                radius: Theme.fieldRadius - 2
                color: Qt.rgba(0.071, 0.549, 0.494, countryTag.hovered ? 0.16 : 0.1)
                border.width: countryTag.activeFocus ? 2 : 0
                border.color: "#128C7E"
            }
            contentItem: Item {
                Row {
                    id: tagRow
                    anchors.centerIn: parent
                    spacing: Theme.spacingXs
                    Text {
                        textFormat: Text.PlainText
                        objectName: "countryTagText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.center.countryTag
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.Bold
                    }
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron-down"; size: 14; color: Theme.textSecondary }
                }
            }
        }
    }
    Text {
        visible: !root.center.connected
        width: parent.width
        text: Tr.t("رقم واتساب", "WhatsApp number")
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textCaption
        horizontalAlignment: Text.AlignLeft
    }

    // The page: the code button takes three fifths, the steps two; the pane wraps three buttons.
    RowLayout {
        visible: !root.center.connected && !root.pane
        width: parent.width
        spacing: Theme.spacingL
        AppButton {
            objectName: "createCodeButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            text: root.center.createCodeLabel
            iconName: root.center.busy ? "" : "link"
            tint: "#128C7E"
            enabled: !root.center.busy
            activeFocusOnTab: true
            onClicked: root.center.requestPairingCode()
            Keys.onReturnPressed: root.center.requestPairingCode()
            Spinner { visible: root.center.busy; anchors.verticalCenter: parent.verticalCenter; x: 14; size: 16; color: Theme.textOnAccent }
        }
        AppButton {
            objectName: "stepsButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            outlined: true
            text: Tr.t("الخطوات", "Steps")
            iconName: "help-circle"
            tint: "#128C7E"
            activeFocusOnTab: true
            onClicked: root.stepsRequested()
            Keys.onReturnPressed: root.stepsRequested()
        }
    }
    Flow {
        visible: !root.center.connected && root.pane
        width: parent.width
        spacing: Theme.spacingL
        AppButton {
            objectName: "paneCreateCodeButton"
            text: root.center.createCodeLabel
            iconName: root.center.busy ? "" : "link"
            tint: "#128C7E"
            enabled: !root.center.busy
            activeFocusOnTab: true
            onClicked: root.center.requestPairingCode()
            Keys.onReturnPressed: root.center.requestPairingCode()
            Spinner { visible: root.center.busy; anchors.verticalCenter: parent.verticalCenter; x: 14; size: 16; color: Theme.textOnAccent }
        }
        AppButton {
            objectName: "paneStepsButton"
            outlined: true
            text: Tr.t("خطوات الربط", "Linking steps")
            iconName: "help-circle"
            tint: "#128C7E"
            activeFocusOnTab: true
            onClicked: root.stepsRequested()
            Keys.onReturnPressed: root.stepsRequested()
        }
        AppButton {
            objectName: "paneCheckButton"
            outlined: true
            text: Tr.t("فحص", "Check")
            iconName: "refresh"
            tint: "#128C7E"
            enabled: !root.center.busy
            activeFocusOnTab: true
            onClicked: root.center.checkConnection()
            Keys.onReturnPressed: root.center.checkConnection()
        }
    }

    // The code the owner types on the phone.
    Rectangle {
        objectName: "pairingCodeBox"
        visible: root.center.hasPairingCode
        width: parent.width
        implicitHeight: codeRow.implicitHeight + 24
        radius: Theme.radiusXl
        color: Qt.rgba(0.059, 0.463, 0.431, Theme.isDark ? 0.18 : 0.08)
        border.width: 1
        border.color: Qt.rgba(0.059, 0.463, 0.431, 0.3)
        Row {
            id: codeRow
            x: 14
            y: 12
            width: parent.width - 28
            spacing: Theme.spacingXl
            Column {
                width: parent.width - copyButton.width - 12
                spacing: Theme.spacingXs
                Text {
                    width: parent.width
                    text: Tr.t("رمز الربط جاهز", "Pairing code is ready")
                    color: "#0F766E"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignLeft
                }
                TextEdit {
                    objectName: "pairingCodeText"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    text: root.center.pairingCode
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textHeading
                    font.weight: Font.ExtraBold
                    font.letterSpacing: 3
                    // A code reads left to right in every language.
                    horizontalAlignment: LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
                    textFormat: TextEdit.PlainText
                }
                Text {
                    width: parent.width
                    text: Tr.t("واتساب ← الأجهزة المرتبطة ← الربط برقم الهاتف", "WhatsApp → Linked devices → Link with phone number")
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
            }
            RoundButton {
                id: copyButton
                objectName: "copyCodeButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                ToolTip.visible: hovered || activeFocus
                ToolTip.text: Tr.t("نسخ الرمز", "Copy code")
                Accessible.name: Tr.t("نسخ الرمز", "Copy code")
                onClicked: root.center.copyPairingCode()
                Keys.onReturnPressed: root.center.copyPairingCode()
                background: Rectangle {
                    radius: Theme.radiusDialog
                    color: Qt.rgba(0.059, 0.463, 0.431, copyButton.hovered ? 0.24 : 0.14)
                    border.width: copyButton.activeFocus ? 2 : 0
                    border.color: "#0F766E"
                }
                contentItem: AppIcon { name: "copy"; size: 18; color: "#0F766E" }
            }
        }
    }

    // The last error: a pale red box on the page, plain red text on the pane.
    Rectangle {
        objectName: "errorBox"
        visible: root.center.lastError.length > 0 && !root.pane
        width: parent.width
        implicitHeight: errorRow.implicitHeight + 20
        radius: Theme.radiusL
        color: Qt.rgba(0.863, 0.149, 0.149, Theme.isDark ? 0.16 : 0.08)
        Row {
            id: errorRow
            x: 12
            y: 10
            width: parent.width - 24
            spacing: Theme.spacingL
            AppIcon { name: "warning"; size: 18; color: "#B91C1C" }
            Text {
                textFormat: Text.PlainText
                width: parent.width - 28
                text: root.center.lastError
                color: "#B91C1C"
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "paneErrorText"
        visible: root.center.lastError.length > 0 && root.pane
        width: parent.width
        text: root.center.lastError
        color: "#DC2626"
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}
