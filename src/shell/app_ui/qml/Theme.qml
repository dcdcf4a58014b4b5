pragma Singleton
import QtQuick
import Korvanta.AppUi.Items
import Korvanta.Core

// The one theme: palette of both brightnesses, sizes and scaled type. Pages take every
// colour and font size from here.
QtObject {
    id: theme

    // The window the application runs in; the root view keeps these current.
    // The icon of an amount in the workshop's money: a coin with the dollar sign only where the
    // money is dollars, a plain banknote for a dinar or any other currency.
    readonly property string moneyIcon: Workshop.settings.regional.currencyCode === "USD" ? "dollar-coin" : "banknote"

    property real viewportWidth: 1366
    property real viewportHeight: 820
    // The operating system's text factor; the desktop platforms report none, so 1.
    property real systemTextFactor: 1.0

    readonly property string mode: Workshop.settings.appearance.themePreference === "dark" ? "dark"
                                 : Workshop.settings.appearance.themePreference === "light" ? "light" : "system"
    readonly property bool isDark: mode === "dark" || (mode === "system" && SystemAppearance.isDark)

    readonly property real uiScale: Metrics.uiScaleForViewport(viewportWidth)
    readonly property real scale: Metrics.themeScale(uiScale)
    readonly property real textScale: Metrics.textScale(systemTextFactor, uiScale)
    readonly property themeControlMetrics controls: Metrics.controlMetrics(uiScale)

    // Brand and signal colours, the same in both themes.
    readonly property color accent: "#10B981"
    readonly property color accentDeep: "#059669"
    // The far end of the customer avatar's gradient, from the accent.
    readonly property color avatarGradientEnd: "#00E676"
    readonly property color muted: "#8B92A5"
    readonly property color alert: "#EF4444"
    readonly property color sky: "#0EA5E9"
    readonly property color standardGrey: "#9E9E9E"
    readonly property color textOnAccent: "#FFFFFF"
    readonly property color shadowTint: "#6C63FF"
    // The damaged-store card stays dark red in both themes so it reads as an alarm over any page.
    readonly property color damageCard: "#3A1518"
    // Printed-paper previews stay ink on white in both themes, as the paper will.
    readonly property color paperTitleInk: "#1A1D2E"
    readonly property color paperInk: "#111111"
    readonly property color caution: "#F59E0B"
    // The deeper end of the caution gradient (the expenses header), a neutral slate for
    // secondary chips, and the tone of a warranty still in force.
    readonly property color cautionDeep: "#D97706"
    readonly property color slate: "#64748B"
    readonly property color warrantyActive: "#4C8BF5"
    // A good state (working, in stock, a profit) and a bad one (not working, out of stock, a loss).
    readonly property color success: "#16A34A"
    readonly property color danger: "#DC2626"
    // Paper itself and the edge a printed label's card is cut along.
    readonly property color paper: "#FFFFFF"
    readonly property color paperEdge: Qt.rgba(0, 0, 0, 0.12)
    // No fill at all (an outlined button, an unfilled ring).
    readonly property color transparent: "transparent"
    // Marks that stay white over a coloured or dark fill (a badge, an active pill, the logo).
    readonly property color onColour: "#FFFFFF"
    // The tones of the shell's own entries and states.
    readonly property color overdue: "#FF6B6B"
    readonly property color storehouse: "#0F766E"
    readonly property color tracking: "#0891B2"
    readonly property color settingsTone: "#3B82F6"
    // The empty part of the ready ring on the accent card.
    readonly property color ringTrack: Qt.rgba(1, 1, 1, 0.22)
    // A record in use (an active location), beside success and danger above.
    readonly property color activeTone: "#22C55E"
    // The idle rings of the pattern board and the backdrop of the full-window photo viewer.
    readonly property color patternRing: "#9AA3B2"
    readonly property color viewerBackdrop: "#000000"
    // The phone inspection's tones: the grades ok, warning and issue; a phone's adb state
    // ("device" ready, "unauthorized", any other); the blue of its figures and markers and the
    // cyan of the adb figure; the ink of its failure notice.
    readonly property color severityOk: success
    readonly property color severityWarning: caution
    readonly property color severityIssue: danger
    readonly property color inspectionBlue: "#2563EB"
    // The online store's orders figure.
    readonly property color storeOrderBlue: "#2563EB"
    readonly property color inspectionCyan: tracking
    readonly property color noticeInk: isDark ? "#FCA5A5" : "#991B1B"
    // The exchange-rate pane's header band, left to right.
    readonly property color quotesBandStart: isDark ? "#0F3D2E" : accentDeep
    readonly property color quotesBandEnd: isDark ? "#14532D" : accent
    // The discounts pages: their purple, the orange of uses and pauses, the blue of targets.
    readonly property color discountPurple: "#6D28D9"
    readonly property color discountOrange: "#F97316"
    readonly property color discountBlue: "#2563EB"
    // The prize draws: rose first, violet in the logo's gradient.
    readonly property color raffleRose: "#E11D48"
    readonly property color raffleViolet: "#7C3AED"
    function severityTone(level) {
        return level === 2 ? severityIssue : level === 1 ? severityWarning : severityOk;
    }
    function adbStateTone(state) {
        return state === "device" ? severityOk : state === "unauthorized" ? severityWarning : severityIssue;
    }

    // Surfaces.
    readonly property color background: isDark ? "#090A0C" : "#F4F5F8"
    readonly property color backgroundTop: isDark ? "#0E1116" : "#F8FAFC"
    readonly property color backgroundBottom: isDark ? "#07080A" : "#EEF1F6"
    readonly property color card: isDark ? "#1A1D24" : "#FFFFFF"
    readonly property color cardBorder: isDark ? "#2C313D" : "#F0F1F8"
    readonly property color cardShadow: isDark ? Qt.rgba(0, 0, 0, 0.22) : Qt.rgba(0x6C / 255, 0x63 / 255, 1, 0.05)
    readonly property color surface: isDark ? Qt.rgba(1, 1, 1, 0.03) : Qt.rgba(1, 1, 1, 0.72)
    readonly property color surfaceBorder: isDark ? "#232833" : "#E4E7EE"
    readonly property color raised: isDark ? "#20242D" : "#F7F8FB"
    readonly property color fieldFill: isDark ? "#111827" : "#F0F2F8"
    readonly property color divider: isDark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0x1A / 255, 0x1D / 255, 0x2E / 255, 0.08)
    readonly property color hover: isDark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0, 0, 0, 0.04)
    // Behind a modal dialog.
    readonly property color scrim: Qt.rgba(0, 0, 0, isDark ? 0.55 : 0.35)
    readonly property color sidebarEdge: isDark ? "#14171D" : "#F9FAFC"
    readonly property color rowDivider: isDark ? "#2C313D" : "#F3F4F9"
    readonly property color toolTipFill: isDark ? "#2A2F3A" : "#1A1D2E"
    // The feedback line: dark in both themes, the confirmation card light in both.
    readonly property color snackFill: isDark ? "#1F2A27" : "#1A1D2E"
    readonly property color confirmationFill: "#E8F5E9"
    // A home figure tile without a figure yet: a quiet surface.
    readonly property color quietTileStart: isDark ? Qt.rgba(1, 1, 1, 0.02) : "#FAFBFC"
    readonly property color quietTileEnd: isDark ? Qt.rgba(1, 1, 1, 0.01) : "#F8F9FB"
    readonly property color quietTileBorder: isDark ? Qt.rgba(0x2C / 255, 0x31 / 255, 0x3D / 255, 0.4) : "#EEF1F6"
    readonly property color figureText: isDark ? "#FFFFFF" : "#111827"
    readonly property color figureTextEmpty: isDark ? "#6B7280" : "#9CA3AF"
    readonly property color figureLabel: isDark ? "#9CA3B8" : "#6B7280"

    // Text.
    readonly property color text: isDark ? "#F3F4F7" : "#1A1D2E"
    readonly property color textSecondary: isDark ? "#B4BAC8" : "#4B5064"
    readonly property color titleText: isDark ? "#FFFFFF" : "#1A1D2E"

    // Shapes and spacing.
    readonly property real cardRadius: 24
    readonly property real pillRadius: 14
    readonly property real fieldRadius: controls.fieldRadius
    readonly property real gap: 8
    readonly property real gapLarge: 16
    // The steps a layout spaces its children by, smallest first; a page picks a step rather
    // than a number of its own, so that neighbouring pages keep one rhythm.
    readonly property int spacingXxs: 2
    readonly property int spacingXs: 4
    readonly property int spacingS: 6
    readonly property int spacingM: 8
    readonly property int spacingL: 10
    readonly property int spacingXl: 12
    readonly property int spacingXxl: 14
    readonly property int spacingXxxl: 16
    // The corner steps, from a small badge to a dialog's card (cardRadius, 24, is the page card).
    readonly property int radiusXs: 4
    readonly property int radiusS: 8
    readonly property int radiusM: 10
    readonly property int radiusL: 12
    readonly property int radiusXl: 14
    readonly property int radiusXxl: 16
    readonly property int radiusTile: 18
    readonly property int radiusDialog: 22

    readonly property string fontFamily: "IBM Plex Sans Arabic"

    // An explicit text size as the page names it, under the application's text scale.
    function sp(size) {
        return size * textScale;
    }
    // A size of the theme's type scale: scaled with the theme, then by the text scale.
    function typeSize(base) {
        return Metrics.scaleThemeTextSize(base, scale) * textScale;
    }
    function alpha(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a);
    }
    // A tone written as text: on the dark theme a deep tone (a profit's dark green, the teal)
    // is lifted to a lightness that reads on a dark card; light tones stay as they are.
    function ink(c) {
        const col = Qt.lighter(c, 1.0);
        if (!isDark || col.hslLightness >= 0.45)
            return col;
        return Qt.hsla(col.hslHue, col.hslSaturation, 0.55, col.a);
    }

    readonly property real displayLarge: typeSize(57)
    readonly property real headlineSmall: typeSize(24)
    readonly property real titleLarge: typeSize(22)
    readonly property real titleMedium: typeSize(16)
    readonly property real titleSmall: typeSize(14)
    readonly property real bodyLarge: typeSize(16)
    readonly property real bodyMedium: typeSize(14)
    readonly property real bodySmall: typeSize(12)
    readonly property real labelLarge: typeSize(14)
    readonly property real labelMedium: typeSize(12)
    readonly property real labelSmall: typeSize(11)
    // The desktop pages' own steps, finer than the scale above at the small end: the sizes
    // their cards, panes and dialogs are drawn with, under the text scale only (the desktop
    // layout scales its boxes itself).
    readonly property real textMicro: sp(10.5)
    readonly property real textTiny: sp(11)
    readonly property real textCaption: sp(11.5)
    readonly property real textSmall: sp(12)
    readonly property real textNote: sp(12.5)
    readonly property real textBody: sp(13)
    readonly property real textBodyStrong: sp(13.5)
    readonly property real textTitleSmall: sp(14)
    readonly property real textTitle: sp(14.5)
    readonly property real textTitleLarge: sp(15.5)
    readonly property real textHeadingSmall: sp(16)
    readonly property real textHeading: sp(17)
    readonly property real textHeadingLarge: sp(18)
    readonly property real textDisplaySmall: sp(22)
    readonly property real textDisplay: sp(26)
    readonly property real textDisplayLarge: sp(30)
    // The figure inside a count badge: a fixed size, as the badge's disc is.
    readonly property real badgeText: 9
    readonly property real iconSize: controls.iconSize
}
