/*
 * Passes panel layout questions to the shared rules and returns their answers, keeping no state of
 * its own.
 */
#include "shell/desktop/desktop_utility_layout.h"

#include "shell/rules/desktop_header_rules.h"
#include "shell/rules/desktop_metrics_layout.h"
#include "shell/rules/desktop_utility_rules.h"

DesktopPanelLayout::DesktopPanelLayout(QObject* parent) : QObject(parent) {}

MetricsStripLayout DesktopPanelLayout::metrics(double availableWidth, double widthFactor, bool compact) const
{
    // The rule's result is copied field by field into the gadget type, whose properties QML can
    // read; a new figure needs a line here too.
    const DesktopMetricsLayout layout = desktopMetricsLayout(availableWidth, widthFactor, compact);
    MetricsStripLayout strip;
    strip.targetWidth = layout.targetWidth;
    strip.columns = layout.columns;
    strip.gap = layout.gap;
    strip.cardWidth = layout.cardWidth;
    return strip;
}

bool DesktopPanelLayout::headerUsesOneRow(double bandWidth) const
{
    // Without the :: this name would find the member itself, not the rule.
    return ::headerUsesOneRow(bandWidth);
}

QString DesktopPanelLayout::line(const QStringList& parts, bool rightToLeft) const
{
    return joinedDisplayLine(parts, rightToLeft);
}
