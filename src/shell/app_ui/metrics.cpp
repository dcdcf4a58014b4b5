/*
 * Hands QML the page, desktop and badge rules by forwarding calls to PageFrame,
 * DesktopScaleProfile and Badges, and keeps no state of its own. What it adds is conversion: a
 * missing width cap becomes infinity, the control measures are copied into a gadget, and counts
 * arrive as doubles and are cut to integers.
 */
#include "shell/app_ui/metrics.h"

#include "modularity/badges.h"
#include "shell/app_ui/desktop_scale_profile.h"
#include "shell/app_ui/page_frame.h"

#include <limits>

Metrics::Metrics(QObject* parent) : QObject(parent) {}

double Metrics::pageTopPadding(double h) const
{
    return PageFrame::pageTopPadding(h);
}

double Metrics::pageHorizontalPadding(double w) const
{
    return PageFrame::pageHorizontalPadding(w);
}

double Metrics::mobileContentMaxWidth(double w) const
{
    // At 699 there is no cap, so the result is infinity; at 700 it is 680.
    return PageFrame::mobileContentMaxWidth(w).value_or(std::numeric_limits<double>::infinity());
}

double Metrics::adaptiveScale(double w, double h) const
{
    return PageFrame::adaptiveScale(w, h);
}

double Metrics::uiScaleForViewport(double w) const
{
    return PageFrame::uiScaleForViewport(w);
}

double Metrics::themeScale(double uiScale) const
{
    return PageFrame::themeScale(uiScale);
}

double Metrics::scaleThemeTextSize(double size, double scale) const
{
    return PageFrame::scaleThemeTextSize(size, scale);
}

double Metrics::textScale(double systemTextFactor, double uiScale) const
{
    return PageFrame::textScale(systemTextFactor, uiScale);
}

ThemeControlMetrics Metrics::controlMetrics(double scale) const
{
    // Limiting the scale here lets a caller pass the raw interface scale, and one already limited
    // is unchanged. A scale of 2 is held at 1.18, giving a title size of 24 * 1.18 = 28.32.
    const PageFrame::ControlMetrics m = PageFrame::controlMetrics(PageFrame::themeScale(scale));
    // Copied field by field: a measure added to PageFrame's struct reaches QML only once the
    // gadget and this list have it too.
    ThemeControlMetrics controls;
    controls.titleFontSize = m.titleFontSize;
    controls.iconSize = m.iconSize;
    controls.density = m.density;
    controls.fieldPaddingHorizontal = m.fieldPaddingHorizontal;
    controls.fieldPaddingVertical = m.fieldPaddingVertical;
    controls.fieldRadius = m.fieldRadius;
    controls.focusedBorderWidth = m.focusedBorderWidth;
    controls.buttonPaddingHorizontal = m.buttonPaddingHorizontal;
    controls.buttonPaddingVertical = m.buttonPaddingVertical;
    return controls;
}

double Metrics::desktopFactor(double w) const
{
    return DesktopScaleProfile::factorForWidth(w);
}

double Metrics::desktopScale(double w, double base, double min, double max) const
{
    return DesktopScaleProfile(w).scale(base, min, max);
}

QString Metrics::countBadge(double count) const
{
    // The fraction is dropped, so 2.9 counts as 2; the count must be finite and fit a qint64.
    return Badges::countBadge(qint64(count));
}

QString Metrics::uncappedCountBadge(double count) const
{
    return Badges::uncappedCountBadge(qint64(count));
}

bool Metrics::isNumericBadge(const QString& badge) const
{
    return Badges::isNumericBadge(badge);
}
