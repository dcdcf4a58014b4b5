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
        if (!pageState.setup.completingSetup)
            countryPicker.openFor(pageState.setup.setupCountryCode);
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
            spacing: Theme.spacingXl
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

    // One screen at a time, made when the page turns to it.
    Loader {
        id: body
        objectName: "storeBody"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        property int shown: -1
        onLoaded: {
            if (body.shown === ToolsStorePageState.LoadFailed) {
                body.item.title = Qt.binding(() => Tr.t("تعذر فتح المتجر", "Could not open the store"));
                body.item.message = Qt.binding(() => pageState.loadErrorMessage);
                body.item.actionLabel = Qt.binding(() => Tr.t("إعادة المحاولة", "Retry"));
                body.item.action.connect(() => pageState.load(false));
            } else if (body.shown === ToolsStorePageState.CountrySetup) {
                body.item.pickCountry.connect(root.pickCountry);
            } else if (body.shown === ToolsStorePageState.Store) {
                body.item.openFilters.connect(root.openFilters);
            }
        }
    }
    function showScreen() {
        const screen = pageState.screen;
        if (screen === body.shown)
            return;
        body.shown = screen;
        if (screen === ToolsStorePageState.SignInGate)
            body.setSource("ToolsStoreSignInGate.qml", {objectName: "signInGate"});
        else if (screen === ToolsStorePageState.FirstLoad)
            body.setSource("ToolsStoreFirstLoad.qml", {objectName: "firstLoad"});
        else if (screen === ToolsStorePageState.LoadFailed)
            body.setSource("ToolsStoreCenteredState.qml", {objectName: "loadFailed", icon: "warning"});
        else if (screen === ToolsStorePageState.CountrySetup)
            body.setSource("ToolsStoreCountrySetup.qml", {objectName: "countrySetup", store: pageState, embedded: root.embedded});
        else
            body.setSource("ToolsStoreCatalog.qml", {objectName: "catalog", store: pageState, embedded: root.embedded});
    }
    Connections {
        target: pageState
        function onStateChanged() { root.showScreen(); }
    }
    Component.onCompleted: root.showScreen()

    CountryPickerSheet {
        id: countryPicker
        parent: Overlay.overlay
        onPicked: (code) => pageState.setup.chooseSetupCountry(code)
    }
    ToolsStoreFilterSheet {
        id: filterSheet
        parent: Overlay.overlay
        store: pageState
    }

    // The account side: each opens while the account holds its state.
    ToolsStoreOrderSheet { parent: Overlay.overlay; account: pageState.account }
    ToolsStoreOrderSubmittedDialog { parent: Overlay.overlay; account: pageState.account }
    ToolsStoreOrdersDialog { parent: Overlay.overlay; account: pageState.account }
    ToolsStoreHistoryDialog { parent: Overlay.overlay; account: pageState.account }
    ToolsStoreDepositDialog { parent: Overlay.overlay; account: pageState.account }
}
