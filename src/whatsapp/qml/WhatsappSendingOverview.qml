pragma ComponentBehavior: Bound
import QtQuick
import Korvanta.AppUi
import Korvanta.Whatsapp

// How the service sends the workshop's messages: today's usage against the limit, a pause
// and its countdown, the queue and the rules it keeps. Every figure and text comes from the
// state, which follows the clock every 30 s.
WhatsappCard {
    id: root
    objectName: "sendingOverview"
    spacing: Theme.spacingXxl

    WhatsappSendingOverviewState {
        id: overview
        operations: WhatsappOps
    }

    // Header: the icon tile, the Google account when known, and the status pill.
    Row {
        width: parent.width
        spacing: Theme.spacingXl
        Rectangle {
            width: 44
            height: 44
            radius: Theme.radiusXl
            color: Qt.rgba(0.059, 0.463, 0.431, 0.12)
            AppIcon { anchors.centerIn: parent; name: "send"; size: 20; color: "#0F766E" }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "accountLine"
            width: parent.width - 56 - pill.width - 12
            anchors.verticalCenter: parent.verticalCenter
            visible: overview.accountLine.length > 0
            text: overview.accountLine
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
        Item { visible: overview.accountLine.length === 0; width: parent.width - 56 - pill.width - 12; height: 1 }
        Rectangle {
            id: pill
            objectName: "statusPill"
            anchors.verticalCenter: parent.verticalCenter
            width: pillText.implicitWidth + 20
            height: 28
            radius: Theme.radiusXl
            color: Theme.alpha(overview.statusColor, 0.14)
            Text {
                id: pillText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: overview.statusPill
                color: overview.statusTextColor
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.Bold
            }
        }
    }

    // The pause, while it lasts.
    Rectangle {
        objectName: "pauseNotice"
        visible: overview.paused
        width: parent.width
        implicitHeight: Math.max(pauseColumn.implicitHeight, badge.height) + 24
        radius: Theme.radiusXl
        color: Qt.rgba(0.961, 0.620, 0.043, Theme.isDark ? 0.16 : 0.1)
        border.width: 1
        border.color: Qt.rgba(0.961, 0.620, 0.043, 0.35)
        Row {
            x: 12
            y: 12
            width: parent.width - 24
            spacing: Theme.spacingL
            AppIcon { name: "clock"; size: 20; color: "#B45309" }
            Column {
                id: pauseColumn
                width: parent.width - 30 - badge.width - 10
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: overview.pauseTitle
                    color: "#B45309"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: overview.pauseText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
            }
            Rectangle {
                id: badge
                width: Math.max(remainingText.implicitWidth, clockText.implicitWidth) + 20
                height: 48
                radius: Theme.radiusL
                color: Qt.rgba(0.961, 0.620, 0.043, 0.18)
                Column {
                    anchors.centerIn: parent
                    Text {
                        id: remainingText
                        textFormat: Text.PlainText
                        objectName: "pauseRemaining"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: overview.pauseRemaining
                        color: "#B45309"
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.ExtraBold
                    }
                    Text {
                        id: clockText
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: overview.pauseClock
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textCaption
                    }
                }
            }
        }
    }

    // The two rules of the account.
    Rectangle {
        width: parent.width
        implicitHeight: rules.implicitHeight + 24
        radius: Theme.radiusXl
        color: Qt.rgba(0.059, 0.463, 0.431, Theme.isDark ? 0.12 : 0.05)
        Column {
            id: rules
            x: 12
            y: 12
            width: parent.width - 24
            spacing: Theme.spacingL
            Repeater {
                model: [
                    {icon: "link", text: Tr.t("اربط رقم واتساب مرة واحدة؛ تبقى الجلسة نفسها متاحة على أجهزتك.",
                                              "Link the WhatsApp number once; the same session remains available on your devices.")},
                    {icon: "lock", text: Tr.t("بريد Google مختلف يعني حساباً منفصلاً لا يستطيع الوصول إلى جلستك.",
                                              "A different Google email is a separate account and cannot access your session.")}
                ]
                delegate: Row {
                    id: rule
                    required property var modelData
                    width: rules.width
                    spacing: Theme.spacingL
                    AppIcon { name: rule.modelData.icon; size: 18; color: "#0F766E" }
                    Text {
                        textFormat: Text.PlainText
                        width: rule.width - 28
                        text: rule.modelData.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodySmall
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    // Today's usage and its bar.
    Row {
        width: parent.width
        Text {
            width: parent.width - usage.width
            text: Tr.t("استخدام اليوم", "Today usage")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            id: usage
            textFormat: Text.PlainText
            objectName: "usageText"
            text: overview.usageText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: Font.ExtraBold
        }
    }
    Rectangle {
        width: parent.width
        height: 8
        radius: Theme.radiusXs
        color: Qt.rgba(0.059, 0.463, 0.431, 0.14)
        Rectangle {
            objectName: "usageBar"
            width: parent.width * overview.usageRatio
            height: parent.height
            radius: Theme.radiusXs
            color: overview.usageColor
        }
    }

    // The four counters.
    Flow {
        id: counters
        width: parent.width
        spacing: Theme.spacingM
        readonly property real counterWidth: overview.counterWidth(width)
        Repeater {
            model: [
                {icon: "send", value: overview.sentText, label: Tr.t("المرسل اليوم", "Sent today"), tone: "#0F766E"},
                {icon: "inbox", value: overview.remainingText, label: Tr.t("المتبقي", "Remaining"), tone: "#2563EB"},
                {icon: "shield", value: overview.riskText, label: Tr.t("مستوى الخطر", "Risk level"), tone: overview.riskColor},
                {icon: "warning", value: overview.failedText, label: Tr.t("الإرسال الفاشل", "Failed sends"), tone: overview.failedColor}
            ]
            delegate: Rectangle {
                id: counter
                required property var modelData
                readonly property color tone: counter.modelData.tone
                width: counters.counterWidth
                height: 86
                radius: Theme.radiusXl
                color: Theme.alpha(counter.tone, Theme.isDark ? 0.16 : 0.08)
                Column {
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: Theme.spacingXxs
                    AppIcon { name: counter.modelData.icon; size: 18; color: counter.tone }
                    Text {
                        textFormat: Text.PlainText
                        text: counter.modelData.value
                        color: counter.tone
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textTitle
                        font.weight: Font.ExtraBold
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: counter.modelData.label
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textCaption
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
        }
    }

    // The queue.
    Rectangle {
        objectName: "queueCard"
        width: parent.width
        implicitHeight: Math.max(queueColumn.implicitHeight, 44) + 24
        radius: Theme.radiusXl
        color: Theme.alpha(overview.queueColor, Theme.isDark ? 0.14 : 0.07)
        border.width: 1
        border.color: Theme.alpha(overview.queueColor, 0.3)
        Row {
            x: 12
            y: 12
            width: parent.width - 24
            spacing: Theme.spacingXl
            Rectangle {
                width: 40
                height: 40
                radius: Theme.radiusL
                color: Theme.alpha(overview.queueColor, 0.16)
                AppIcon { anchors.centerIn: parent; name: overview.queueIcon; size: 20; color: overview.queueColor }
            }
            Column {
                id: queueColumn
                width: parent.width - 52 - queueBadge.width - 12
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    objectName: "queueTitle"
                    width: parent.width
                    text: overview.queueTitle
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: overview.queueLine
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySmall
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
            }
            Rectangle {
                id: queueBadge
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(40, badgeText.implicitWidth + 16)
                height: 32
                radius: Theme.radiusXxl
                color: Theme.alpha(overview.queueColor, 0.18)
                Text {
                    id: badgeText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: overview.queueBadge
                    color: overview.queueColor
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: Font.ExtraBold
                }
            }
        }
    }

    // The limits the service keeps.
    Rectangle {
        width: parent.width
        implicitHeight: limits.implicitHeight + 24
        radius: Theme.radiusXl
        color: Theme.transparent
        border.width: 1
        border.color: Theme.surfaceBorder
        Column {
            id: limits
            x: 12
            y: 12
            width: parent.width - 24
            spacing: Theme.spacingS
            Text {
                width: parent.width
                text: Tr.t("حدود الإرسال والحماية", "Sending limits and protection")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                textFormat: Text.PlainText
                objectName: "limitsText"
                width: parent.width
                text: overview.limitsText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                lineHeight: 1.25
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
    }
}
