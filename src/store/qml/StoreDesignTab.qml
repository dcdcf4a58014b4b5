pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Store

// The store's design: its name, the reserved address (fixed), the logo it shares with the
// workshop, the slider pictures and the two colours, which apply on the tap. Save design
// stores the name.
SoftCard {
    id: root
    objectName: "designTab"
    required property OnlineStoreAdminState pageState
    property color tone: Theme.accent

    component Caption: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.labelLarge
        font.weight: Font.DemiBold
    }
    component ColorRow: ColumnLayout {
        id: colorRow
        property string label
        property double current: 0
        property var choices: []
        signal chosen(double value)
        Layout.fillWidth: true
        spacing: Theme.spacingM
        Caption { text: colorRow.label }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Repeater {
                model: colorRow.choices
                delegate: Item {
                    id: swatch
                    required property var modelData
                    required property int index
                    readonly property bool selected: swatch.modelData.value === colorRow.current
                    objectName: colorRow.objectName + "Swatch" + swatch.index
                    width: 46
                    height: 46
                    Rectangle {
                        anchors.centerIn: parent
                        width: swatch.selected ? 44 : 38
                        height: width
                        radius: width / 2
                        color: Theme.alpha(swatch.modelData.color, 0.35)
                        Behavior on width { NumberAnimation { duration: 160 } }
                        scale: 1.12
                        opacity: 0.6
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: swatch.selected ? 44 : 38
                        height: width
                        radius: width / 2
                        color: swatch.modelData.color
                        border.width: swatch.selected ? 3 : 2
                        border.color: Theme.onColour
                        Behavior on width { NumberAnimation { duration: 160 } }
                        AppIcon { anchors.centerIn: parent; visible: swatch.selected; name: "check"; size: 20; color: Theme.onColour }
                    }
                    MouseArea {
                        id: swatchArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: colorRow.chosen(swatch.modelData.value)
                    }
                    ToolTip.visible: swatchArea.containsMouse
                    ToolTip.text: swatch.modelData.tooltip
                }
            }
        }
    }

    padding: 18
    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingXxl
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("تصميم المتجر", "Store design")
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.ExtraBold
        }

        Caption { text: Tr.t("اسم المتجر", "Store name") }
        TextField {
            id: nameField
            objectName: "designStoreNameField"
            Layout.fillWidth: true
            text: root.pageState.storeName
            onTextEdited: root.pageState.storeName = text
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            selectByMouse: true
            horizontalAlignment: Text.AlignLeft
            background: Rectangle {
                implicitHeight: 46
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.width: nameField.activeFocus ? 2 : 1
                border.color: nameField.activeFocus ? root.tone : Theme.surfaceBorder
            }
        }

        Caption { text: Tr.t("رابط المتجر المحجوز", "Reserved store URL") }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 46
            radius: Theme.fieldRadius
            color: Theme.alpha(root.tone, 0.06)
            border.width: 1
            border.color: Theme.surfaceBorder
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: Theme.spacingM
                // An address reads left to right in every language.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                AppIcon { name: "lock"; size: 18; color: Theme.muted }
                Label {
                    textFormat: Text.PlainText
                    objectName: "reservedAddress"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.pageState.addressPrefix + StoreOps.workshopStoreSlug
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    elide: Text.ElideRight
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxl
            Rectangle {
                implicitWidth: 70
                implicitHeight: 70
                radius: Theme.radiusTile
                color: Theme.alpha(root.tone, 0.08)
                border.width: 1
                border.color: Theme.alpha(root.tone, 0.18)
                clip: true
                Image {
                    id: logoImage
                    objectName: "designLogo"
                    anchors.fill: parent
                    anchors.margins: 6
                    source: StoreCatalogOps.design.logoUrl
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    cache: false
                    sourceSize.width: 140
                    sourceSize.height: 140
                    visible: status === Image.Ready
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: logoImage.status !== Image.Ready
                    name: "image"
                    size: 26
                    color: root.tone
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("شعار المتجر", "Store logo")
                    color: Theme.titleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyLarge
                    font.weight: Font.Bold
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("يظهر في أعلى المتجر ويستخدم نفس شعار الورشة.", "Shown at the top of the store and shared with the workshop logo.")
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: Theme.spacingM
                    AppButton {
                        objectName: "logoPickButton"
                        tint: root.tone
                        iconName: "image"
                        text: StoreCatalogOps.design.hasLogo ? Tr.t("تغيير", "Change") : Tr.t("إضافة", "Add")
                        onClicked: logoFiles.open()
                    }
                    AppButton {
                        objectName: "logoRemoveButton"
                        outlined: true
                        tint: Theme.danger
                        enabled: StoreCatalogOps.design.hasLogo
                        text: Tr.t("حذف", "Remove")
                        onClicked: StoreCatalogOps.design.clearLogo()
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("صور السلايدر", "Slider images")
                color: Theme.titleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleSmall
                font.weight: Font.ExtraBold
            }
            AppButton {
                objectName: "addBannerButton"
                outlined: true
                tint: root.tone
                iconName: "plus"
                enabled: StoreCatalogOps.canAddBanner
                text: Tr.t("إضافة صورة", "Add image")
                onClicked: bannerFiles.open()
            }
        }
        StoreEmptyState {
            objectName: "bannersEmpty"
            visible: StoreCatalogOps.bannerRows.count === 0
            tone: root.tone
            iconName: "image"
            title: Tr.t("لا توجد صور للسلايدر", "No slider images")
            message: Tr.t("أضف صورة واحدة أو أكثر لتظهر كسلايدر إعلاني في أعلى المتجر.", "Add one or more images to show as the store top slider.")
        }
        ListView {
            id: banners
            objectName: "bannerList"
            visible: StoreCatalogOps.bannerRows.count > 0
            Layout.fillWidth: true
            Layout.preferredHeight: 132
            orientation: ListView.Horizontal
            spacing: Theme.spacingL
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: StoreCatalogOps.bannerRows
            delegate: Rectangle {
                id: tile
                required property int index
                required property string id
                required property string imageUrl
                required property string stateText
                objectName: "bannerTile" + tile.index
                width: 214
                height: 132
                radius: Theme.radiusTile
                color: Theme.alpha(root.tone, 0.10)
                clip: true
                Image {
                    id: bannerImage
                    anchors.fill: parent
                    source: tile.imageUrl
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 428
                    sourceSize.height: 264
                    visible: status === Image.Ready
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: bannerImage.status !== Image.Ready
                    name: "image"
                    size: 36
                    color: root.tone
                }
                PillIconButton {
                    objectName: "deleteBanner" + tile.index
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 8
                    iconName: "trash"
                    tint: Theme.danger
                    tooltip: Tr.t("حذف", "Delete")
                    onClicked: confirm.ask(Tr.t("حذف صورة السلايدر", "Delete slider image"),
                                           Tr.t("سيتم حذف هذه الصورة من سلايدر المتجر فقط.", "This image will be removed from the store slider only."),
                                           () => StoreCatalogOps.deleteBanner(tile.id))
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    implicitWidth: pill.implicitWidth + 16
                    implicitHeight: 24
                    radius: Theme.radiusL
                    color: Theme.alpha(Theme.viewerBackdrop, 0.62)
                    Label {
                        id: pill
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: tile.stateText
                        color: Theme.onColour
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.labelSmall
                        font.weight: Font.Bold
                    }
                }
            }
        }

        ColorRow {
            objectName: "primaryColors"
            label: Tr.t("اللون الرئيسي", "Primary color")
            current: StoreCatalogOps.design.primaryColorValue
            choices: StoreCatalogOps.design.primaryChoices
            onChosen: (value) => StoreCatalogOps.design.updateOnlineStorePrimaryColorValue(value)
        }
        ColorRow {
            objectName: "accentColors"
            label: Tr.t("لون الأزرار والتنبيهات", "Accent color")
            current: StoreCatalogOps.design.accentColorValue
            choices: StoreCatalogOps.design.accentChoices
            onChosen: (value) => StoreCatalogOps.design.updateOnlineStoreAccentColorValue(value)
        }

        AppButton {
            objectName: "saveDesignButton"
            Layout.fillWidth: true
            tint: root.tone
            iconName: "check"
            enabled: !root.pageState.busy
            text: Tr.t("حفظ التصميم", "Save design")
            onClicked: {
                root.forceActiveFocus();
                root.pageState.saveDesign();
            }
        }
    }

    FileDialog {
        id: logoFiles
        objectName: "logoFileDialog"
        title: Tr.t("شعار المتجر", "Store logo")
        nameFilters: [Tr.t("الصور", "Images") + " (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.tif *.tiff)"]
        onAccepted: StoreCatalogOps.design.updateLogo(selectedFile)
    }
    FileDialog {
        id: bannerFiles
        objectName: "bannerFileDialog"
        title: Tr.t("صور السلايدر", "Slider images")
        nameFilters: [Tr.t("الصور", "Images") + " (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.tif *.tiff)"]
        onAccepted: StoreCatalogOps.addBannerFromFile(selectedFile)
    }
    DeleteConfirmDialog { id: confirm; objectName: "confirmDeleteBanner"; parent: Overlay.overlay }
}
