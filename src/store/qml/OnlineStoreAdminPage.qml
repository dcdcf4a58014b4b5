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
    component Tile: Rectangle {
        property alias iconName: tileIcon.name
        property color tone: Theme.accent
        implicitWidth: 52
        implicitHeight: 52
        radius: 14
        color: Theme.alpha(tone, 0.12)
        AppIcon { id: tileIcon; anchors.centerIn: parent; size: 24; color: parent.tone }
    }
    component Metric: Rectangle {
        id: metric
        property string iconName
        property int value: 0
        property string valueText: String(value)
        property string label
        property color tone: Theme.accent
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: metricColumn.implicitHeight + 24
        radius: 16
        color: Theme.alpha(metric.tone, 0.10)
        border.width: 1
        border.color: Theme.alpha(metric.tone, 0.18)
        ColumnLayout {
            id: metricColumn
            anchors.centerIn: parent
            spacing: 2
            AppIcon { Layout.alignment: Qt.AlignHCenter; name: metric.iconName; size: 20; color: metric.tone }
            Label {
                textFormat: Text.PlainText
                objectName: metric.objectName + "Value"
                Layout.alignment: Qt.AlignHCenter
                text: metric.valueText
                color: Theme.figureText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headlineSmall
                font.weight: Font.Black
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: metric.label
                color: Theme.figureLabel
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
            }
        }
    }
    component BusyButton: AppButton {
        id: button
        property bool working: false
        Spinner {
            visible: button.working
            anchors.verticalCenter: parent.verticalCenter
            x: button.leftPadding
            size: 18
            color: Theme.textOnAccent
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
            spacing: 12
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
                onClicked: StoreOps.requestOpenWorkshopStorePage()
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
            spacing: 16

            // --- the Google gate --------------------------------------------------------------
            SoftCard {
                objectName: "googleGate"
                visible: admin.stage === OnlineStoreAdminState.Gate
                Layout.fillWidth: true
                padding: 20
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Tile { implicitWidth: 56; implicitHeight: 56; iconName: "user-check"; tone: root.primary }
                    Heading { text: Tr.t("تسجيل الدخول مطلوب", "Sign-in required") }
                    Note {
                        text: Tr.t("إدارة المتجر وحجز الرابط والنشر تتم عبر حساب Google نفسه المستخدم في النسخ الاحتياطي والمزامنة.",
                                   "Store management, URL reservation, and publishing use the same Google account as Backup & Sync.")
                    }
                    BusyButton {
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
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Rectangle {
                            implicitWidth: 52
                            implicitHeight: 52
                            radius: 14
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: root.primary }
                                GradientStop { position: 1; color: root.accentTone }
                            }
                            AppIcon { anchors.centerIn: parent; name: "shopping-bag"; size: 24; color: Theme.onColour }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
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
                        spacing: 6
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
                        radius: 12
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
                    BusyButton {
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
            SoftCard {
                objectName: "storeHeader"
                visible: admin.stage === OnlineStoreAdminState.Dashboard
                Layout.fillWidth: true
                padding: 18
                ColumnLayout {
                    width: parent.width
                    spacing: 14
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Tile { implicitWidth: 48; implicitHeight: 48; iconName: "shopping-bag"; tone: root.primary }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                textFormat: Text.PlainText
                                objectName: "storeName"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: StoreOps.effectiveOnlineStoreName
                                color: Theme.titleText
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.titleMedium
                                font.weight: Font.ExtraBold
                                elide: Text.ElideRight
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "storeAddress"
                                Layout.fillWidth: true
                                horizontalAlignment: Tr.isRightToLeft ? Text.AlignRight : Text.AlignLeft
                                text: "\u2066" + StoreOps.publicUrl + "\u2069"
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodySmall
                                elide: Text.ElideRight
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Metric {
                            objectName: "publishedMetric"
                            iconName: "package"
                            valueText: StoreOps.publishedProductText
                            label: Tr.t("منتج منشور", "Published")
                            tone: root.primary
                        }
                        Metric {
                            objectName: "categoriesMetric"
                            iconName: "layers"
                            value: StoreOps.categoryCount
                            label: Tr.t("قسم", "Categories")
                            tone: root.accentTone
                        }
                        Metric {
                            objectName: "ordersMetric"
                            iconName: "inbox"
                            value: StoreOps.orderCount
                            label: Tr.t("طلب", "Orders")
                            tone: Theme.storeOrderBlue
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        BusyButton {
                            objectName: "publishButton"
                        tint: root.primary
                            Layout.fillWidth: true
                            working: admin.busy
                            iconName: working ? "" : "upload"
                            enabled: !admin.busy
                            text: Tr.t("نشر التحديثات", "Publish updates")
                            onClicked: {
                                root.forceActiveFocus();
                                admin.publish();
                            }
                        }
                        PillIconButton {
                            objectName: "copyUrlButton"
                            iconName: "copy"
                            tint: root.primary
                            enabled: !admin.busy
                            tooltip: Tr.t("نسخ الرابط", "Copy URL")
                            onClicked: StoreOps.requestCopyWorkshopStoreUrl()
                        }
                        PillIconButton {
                            objectName: "openStoreButton"
                            iconName: "external-link"
                            tint: root.primary
                            enabled: !admin.busy
                            tooltip: Tr.t("فتح المتجر", "Open store")
                            onClicked: StoreOps.requestOpenWorkshopStorePage()
                        }
                    }
                }
            }

            Rectangle {
                objectName: "tabControl"
                visible: admin.stage === OnlineStoreAdminState.Dashboard
                Layout.fillWidth: true
                implicitHeight: 48
                radius: 16
                color: Theme.raised
                border.width: 1
                border.color: Theme.surfaceBorder
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 4
                    spacing: 4
                    Repeater {
                        model: [
                            {tab: OnlineStoreAdminState.Design, name: "designTabButton", ar: "التصميم", en: "Design"},
                            {tab: OnlineStoreAdminState.Categories, name: "categoriesTabButton", ar: "الأقسام", en: "Categories"},
                            {tab: OnlineStoreAdminState.Products, name: "productsTabButton", ar: "المنتجات", en: "Products"},
                            {tab: OnlineStoreAdminState.Orders, name: "ordersTabButton", ar: "الطلبات", en: "Orders"}
                        ]
                        delegate: AbstractButton {
                            id: segment
                            required property var modelData
                            readonly property bool selected: admin.selectedTab === segment.modelData.tab
                            objectName: segment.modelData.name
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            hoverEnabled: true
                            onClicked: admin.selectedTab = segment.modelData.tab
                            background: Rectangle {
                                radius: 12
                                color: segment.selected ? root.primary : segment.hovered ? Theme.hover : Theme.transparent
                                Behavior on color { ColorAnimation { duration: 160 } }
                            }
                            contentItem: Label {
                                textFormat: Text.PlainText
                                text: Tr.t(segment.modelData.ar, segment.modelData.en)
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: segment.selected ? Theme.onColour : Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.labelLarge
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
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
