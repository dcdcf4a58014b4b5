import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
import Korvanta.Whatsapp

// The section switcher and the chosen section, as the center page and the pane both show
// them: Overview (next step, the link, the sending status), Automation and Templates.
Column {
    id: root
    required property WhatsappCenterState center
    signal stepsRequested()
    spacing: Theme.spacingXxl

    WhatsappCenterNavigation {
        objectName: "centerNavigation"
        width: parent.width
        section: root.center.section
        onSelected: (section) => root.center.section = section
    }

    Item {
        id: holder
        width: parent.width
        height: root.center.section === 1 ? automation.implicitHeight
              : root.center.section === 2 ? templates.implicitHeight : overview.implicitHeight
        Connections {
            target: root.center
            function onSectionChanged() { fade.restart(); }
        }
        ParallelAnimation {
            id: fade
            NumberAnimation { target: holder; property: "opacity"; from: 0; to: 1; duration: root.center.isPane ? 220 : 240; easing.type: Easing.OutCubic }
            NumberAnimation {
                target: holder
                property: "x"
                from: root.center.isPane ? 0 : holder.width * 0.02 * (holder.LayoutMirroring.enabled ? -1 : 1)
                to: 0
                duration: root.center.isPane ? 220 : 240
                easing.type: Easing.OutCubic
            }
        }
        Column {
            id: overview
            objectName: "overviewSection"
            width: parent.width
            visible: root.center.section === 0
            spacing: Theme.spacingXxl
            WhatsappNextActionCard {
                width: parent.width
                center: root.center
            }
            WhatsappConnectionCard {
                width: parent.width
                center: root.center
                onStepsRequested: root.stepsRequested()
                onCountryPickRequested: countryPicker.openFor(root.center.countryCode)
            }
            WhatsappSendingOverview {
                width: parent.width
            }
        }
        Column {
            id: automation
            objectName: "automationSection"
            width: parent.width
            visible: root.center.section === 1
            spacing: Theme.spacingXxl
            WhatsappTabHeading {
                width: parent.width
                iconName: "bolt"
                title: Tr.t("الإرسال التلقائي", "Automatic sending")
                subtitle: Tr.t("فعّل فقط الرسائل التي تريد أن تصل إلى العملاء.", "Enable only the messages you want customers to receive.")
            }
            WhatsappCard {
                width: parent.width
                SwitchRow {
                    objectName: "deviceStatusSwitch"
                    width: parent.width
                    iconName: "bell"
                    title: Tr.t("تحديثات حالة الجهاز", "Device status updates")
                    hint: Tr.t("ترسل عند إضافة جهاز أو تغيير حالته باستخدام قالبه.",
                               "Sent when a device is added or its status changes using its template.")
                    checked: root.center.notificationsEnabled
                    enabled: !root.center.busy
                    onToggled: (on) => root.center.setNotificationsEnabled(on)
                }
            }
            WhatsappFollowUpPanel {
                width: parent.width
            }
        }
        Column {
            id: templates
            objectName: "templatesSection"
            width: parent.width
            visible: root.center.section === 2
            spacing: Theme.spacingXxl
            WhatsappTabHeading {
                width: parent.width
                iconName: "message-square"
                title: Tr.t("قوالب الرسائل", "Message templates")
                subtitle: Tr.t("اختر مهمة، ثم عدّل الرسالة التي يستلمها العملاء.", "Choose a task, then edit the message customers receive.")
            }
            WhatsappTemplatesPanel {
                width: parent.width
            }
        }
    }

    CountryPickerSheet {
        id: countryPicker
        parent: Overlay.overlay
        onPicked: (code) => root.center.pickCountry(code)
    }
}
