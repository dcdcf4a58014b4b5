import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Cloud
import Korvanta.Store

// The tabs' loaders and the segments' delegates read the page's ids.
// qmllint disable unqualified

// The online store's one screen: the Google gate while signed out, the first setup until the
// store's address is reserved, then the dashboard (store header with its figures and actions
// over the tab control). In the shell's pane it has no title bar or side margins; pushed on its
// own it has both.
AppPage {
    id: root
    objectName: "onlineStoreAdminPage"

    OnlineStoreAdminState {
        id: admin
        objectName: "adminState"
        operations: StoreOps
        signedIn: CloudOps.isCloudSignedIn
    }
    Component.onCompleted: admin.initialize()
    // After the first frame: the orders of a reserved store, without a message.
    Timer {
        interval: 0
        running: true
        onTriggered: admin.refreshOrdersOnOpen()
    }

    readonly property color primary: StoreOps.primaryColor
    readonly property color accentTone: StoreOps.accentColor

    Keys.onEscapePressed: (event) => {
        event.accepted = !root.embedded;
        if (!root.embedded)
            root.close();
    }

    component Heading: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        color: Theme.titleText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleMedium
        font.weight: Font.ExtraBold
        wrapMode: Text.Wrap
    }
    component Note: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySmall
        wrapMode: Text.Wrap
    }
    component Field: TextField {
        id: field
        Layout.fillWidth: true
        color: Theme.text
        placeholderTextColor: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        selectByMouse: true
        horizontalAlignment: Text.AlignLeft
        background: Rectangle {
            implicitHeight: 46
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.accent : Theme.surfaceBorder
        }
    }

    Rectangle {
        id: titleBar
        objectName: "titleBar"
        visible: !root.embedded
        width: parent.width
        height: visible ? 68 : 0
        color: Theme.card
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            spacing: Theme.spacingXl
            PillIconButton {
                objectName: "backButton"
                iconName: "chevron-left"
                tooltip: Tr.t("رجوع", "Back")
                onClicked: root.close()
            }
            Label {
                objectName: "pageTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("المتجر الإلكتروني", "Online Store")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                font.weight: Font.Black
                color: Theme.titleText
                elide: Text.ElideRight
            }
            PillIconButton {
                objectName: "titleOpenStoreButton"
                iconName: "external-link"
                tooltip: Tr.t("فتح المتجر", "Open store")
                enabled: StoreOps.onlineStoreHasReservedSlug
                onClicked: StoreOps.address.requestOpenPublicPage()
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: body.y + body.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: root.embedded ? 0 : 18
            y: root.embedded ? 0 : Metrics.pageTopPadding(root.height)
            width: scroller.width - 2 * x
            spacing: Theme.spacingXxxl

            // --- the Google gate --------------------------------------------------------------
            SoftCard {
                objectName: "googleGate"
                visible: admin.stage === OnlineStoreAdminState.Gate
                Layout.fillWidth: true
                padding: 20
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingXl
                    StoreIconTile { implicitWidth: 56; implicitHeight: 56; iconName: "user-check"; tone: root.primary }
                    Heading { text: Tr.t("تسجيل الدخول مطلوب", "Sign-in required") }
                    Note {
                        text: Tr.t("إدارة المتجر وحجز الرابط والنشر تتم عبر حساب Google نفسه المستخدم في النسخ الاحتياطي والمزامنة.",
                                   "Store management, URL reservation, and publishing use the same Google account as Backup & Sync.")
                    }
                    StoreBusyButton {
                        objectName: "signInButton"
                        tint: root.primary
                        Layout.fillWidth: true
                        working: CloudOps.isCloudBusy
                        iconName: working ? "" : "user"
                        enabled: !CloudOps.isCloudBusy
                        text: Tr.t("تسجيل الدخول بواسطة Google", "Sign in with Google")
                        onClicked: CloudOps.requestSignInToGoogleDrive()
                    }
                }
            }

            // --- the first setup --------------------------------------------------------------
            SoftCard {
                objectName: "setupCard"
                visible: admin.stage === OnlineStoreAdminState.Setup
                Layout.fillWidth: true
                padding: 20
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingXl
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXl
                        Rectangle {
                            implicitWidth: 52
                            implicitHeight: 52
                            radius: Theme.radiusXl
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: root.primary }
                                GradientStop { position: 1; color: root.accentTone }
                            }
                            AppIcon { anchors.centerIn: parent; name: "shopping-bag"; size: 24; color: Theme.onColour }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs
                            Heading { text: Tr.t("إعداد المتجر لأول مرة", "First store setup") }
                            Note {
                                objectName: "setupAccount"
                                text: CloudOps.cloudAccountEmail.trim().length > 0 ? CloudOps.cloudAccountEmail.trim()
                                                                                   : Tr.t("متصل بحساب Google", "Connected to Google")
                            }
                        }
                    }
                    Note { text: Tr.t("اسم المتجر", "Store name") }
                    Field {
                        id: nameField
                        objectName: "storeNameField"
                        placeholderText: Tr.t("اسم المتجر", "Store name")
                        text: admin.storeName
                        onTextEdited: admin.storeName = text
                        Keys.onReturnPressed: slugField.forceActiveFocus()
                    }
                    Note { text: Tr.t("رابط المتجر", "Store URL") }
                    RowLayout {
                        Layout.fillWidth: true
                        // An address reads left to right in every language.
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        spacing: Theme.spacingS
                        AppIcon { name: "link"; size: 18; color: Theme.muted }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "slugPrefix"
                            text: admin.addressPrefix
                            color: Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                        }
                        Field {
                            id: slugField
                            objectName: "slugField"
                            placeholderText: "my-shop"
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhUrlCharactersOnly
                            text: admin.slugText
                            onTextEdited: admin.slugText = text
                            Keys.onReturnPressed: slugField.focus = false
                        }
                    }
                    Note {
                        text: Tr.t("يمكن تعديله الآن فقط. بعد الحجز يبقى ثابتاً لحماية روابط العملاء.",
                                   "Can be edited now only. After reservation it stays fixed.")
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: preview.implicitHeight + 20
                        radius: Theme.radiusL
                        color: Theme.alpha(root.primary, 0.08)
                        border.width: 1
                        border.color: Theme.alpha(root.primary, 0.2)
                        Label {
                            id: preview
                            textFormat: Text.PlainText
                            objectName: "slugPreview"
                            anchors.verticalCenter: parent.verticalCenter
                            x: 12
                            width: parent.width - 24
                            LayoutMirroring.enabled: false
                            horizontalAlignment: Text.AlignLeft
                            text: admin.previewAddress
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodyMedium
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                    }
                    StoreBusyButton {
                        objectName: "reserveButton"
                        tint: root.primary
                        Layout.fillWidth: true
                        working: admin.busy
                        iconName: working ? "" : "shield-check"
                        enabled: !admin.busy
                        text: admin.busy ? Tr.t("جارٍ الحجز...", "Reserving...") : Tr.t("حجز الرابط والمتابعة", "Reserve URL and continue")
                        onClicked: {
                            root.forceActiveFocus();
                            admin.reserve();
                        }
                    }
                }
            }

            // --- the dashboard ----------------------------------------------------------------
            StoreDashboardHeader {
                visible: admin.stage === OnlineStoreAdminState.Dashboard
                Layout.fillWidth: true
                adminState: admin
                primary: root.primary
                accentTone: root.accentTone
                onPublishRequested: {
                    root.forceActiveFocus();
                    admin.publish();
                }
            }

            StoreTabControl {
                visible: admin.stage === OnlineStoreAdminState.Dashboard
                Layout.fillWidth: true
                adminState: admin
                primary: root.primary
            }

            // Only the selected tab is built; it follows the lists it reads by itself.
            Loader {
                objectName: "designTabLoader"
                active: admin.stage === OnlineStoreAdminState.Dashboard && admin.selectedTab === OnlineStoreAdminState.Design
                visible: active
                Layout.fillWidth: true
                sourceComponent: StoreDesignTab { pageState: admin; tone: root.primary }
            }
            Loader {
                objectName: "categoriesTabLoader"
                active: admin.stage === OnlineStoreAdminState.Dashboard && admin.selectedTab === OnlineStoreAdminState.Categories
                visible: active
                Layout.fillWidth: true
                sourceComponent: StoreCategoriesTab { tone: root.primary }
            }
            Loader {
                objectName: "productsTabLoader"
                active: admin.stage === OnlineStoreAdminState.Dashboard && admin.selectedTab === OnlineStoreAdminState.Products
                visible: active
                Layout.fillWidth: true
                sourceComponent: StoreProductsTab { tone: root.primary }
            }
            Loader {
                objectName: "ordersTabLoader"
                active: admin.stage === OnlineStoreAdminState.Dashboard && admin.selectedTab === OnlineStoreAdminState.Orders
                visible: active
                Layout.fillWidth: true
                sourceComponent: StoreOrdersTab { tone: root.primary }
            }
        }
    }
}
