import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.ToolsStore

// The vendor's tools store: the sign-in gate, the first load and its error, the country
// setup, or the pageState. In the shell's pane it is its body alone; on its own it has a title
// bar with Refresh.
AppPage {
    id: root
    objectName: "toolsStorePage"

    ToolsStorePageState {
        id: pageState
        objectName: "pageState"
        client: ToolsStoreClient
    }

    function openFilters() {
        filterSheet.openSheet();
    }
    function pickCountry() {
        if (!pageState.completingSetup)
            countryPicker.openFor(pageState.setupCountryCode);
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = !root.embedded;
        if (!root.embedded)
            root.close();
    }

    Rectangle {
        id: titleBar
        objectName: "titleBar"
        visible: !root.embedded
        width: parent.width
        height: visible ? 68 : 0
        color: Theme.card
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
        Row {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            spacing: 12
            PillIconButton {
                id: backButton
                anchors.verticalCenter: parent.verticalCenter
                tint: Theme.textSecondary
                tooltip: Tr.t("رجوع", "Back")
                onClicked: root.close()
                contentItem: Item {
                    AppIcon { anchors.centerIn: parent; name: "chevron-left"; mirror: Tr.isRightToLeft; size: 18; color: Theme.text }
                }
            }
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "wrench"; size: 22; color: ToolsStorePalette.selection }
            Label {
                objectName: "pageTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - backButton.width - refreshButton.width - 22 - 48
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("متجر الأدوات", "Tools Store")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                color: Theme.titleText
                elide: Text.ElideRight
            }
            PillIconButton {
                id: refreshButton
                objectName: "refreshButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "refresh"
                tint: ToolsStorePalette.selection
                tooltip: Tr.t("تحديث", "Refresh")
                enabled: pageState.canRefresh
                onClicked: pageState.load(true)
            }
        }
    }

    Loader {
        id: body
        objectName: "storeBody"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: pageState.screen === ToolsStorePageState.SignInGate ? signInGate
                       : pageState.screen === ToolsStorePageState.FirstLoad ? progress
                       : pageState.screen === ToolsStorePageState.LoadFailed ? loadFailed
                       : pageState.screen === ToolsStorePageState.CountrySetup ? countrySetup
                       : catalog
    }

    Component {
        id: signInGate
        ToolsStoreSignInGate {
            objectName: "signInGate"
            busy: ToolsStoreClient.isCloudBusy
            onSignIn: ToolsStoreClient.signIn()
        }
    }
    Component {
        id: progress
        Item {
            objectName: "firstLoad"
            Spinner { anchors.centerIn: parent; size: 32; color: ToolsStorePalette.selection }
        }
    }
    Component {
        id: loadFailed
        ToolsStoreCenteredState {
            objectName: "loadFailed"
            icon: "warning"
            title: Tr.t("تعذر فتح المتجر", "Could not open the store")
            message: pageState.loadErrorMessage
            actionLabel: Tr.t("إعادة المحاولة", "Retry")
            onAction: pageState.load(false)
        }
    }
    Component {
        id: countrySetup
        ToolsStoreCountrySetup {
            objectName: "countrySetup"
            store: pageState
            embedded: root.embedded
            onPickCountry: root.pickCountry()
        }
    }
    Component {
        id: catalog
        ToolsStoreCatalog {
            objectName: "catalog"
            store: pageState
            embedded: root.embedded
            onOpenFilters: root.openFilters()
        }
    }

    CountryPickerSheet {
        id: countryPicker
        parent: Overlay.overlay
        onPicked: (code) => pageState.chooseSetupCountry(code)
    }
    ToolsStoreFilterSheet {
        id: filterSheet
        parent: Overlay.overlay
        store: pageState
    }
}
