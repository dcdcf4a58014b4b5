#include "shell/desktop/desktop_utility_layout.h"

#include "shell/rules/desktop_header_rules.h"
#include "shell/rules/desktop_metrics_layout.h"
#include "shell/rules/desktop_utility_rules.h"

DesktopPanelLayout::DesktopPanelLayout(QObject* parent) : QObject(parent) {}

QVariantMap DesktopPanelLayout::metrics(double availableWidth, double widthFactor, bool compact) const
{
    const DesktopMetricsLayout layout = desktopMetricsLayout(availableWidth, widthFactor, compact);
    return {{QStringLiteral("targetWidth"), layout.targetWidth},
            {QStringLiteral("columns"), layout.columns},
            {QStringLiteral("gap"), layout.gap},
            {QStringLiteral("cardWidth"), layout.cardWidth}};
}

bool DesktopPanelLayout::headerUsesOneRow(double bandWidth) const
{
    return ::headerUsesOneRow(bandWidth);
}

bool DesktopPanelLayout::paneActionsBeside(double headerInnerWidth) const
{
    return paneHeaderActionsBeside(headerInnerWidth);
}

QVariantMap DesktopPanelLayout::lowStockRow(int quantity, int minQuantity) const
{
    const LowStockRowFigures figures = lowStockRowFigures(quantity, minQuantity);
    return {{QStringLiteral("fillRatio"), figures.fillRatio},
            {QStringLiteral("shortage"), figures.shortage},
            {QStringLiteral("isEmpty"), figures.isEmpty}};
}

QString DesktopPanelLayout::roadmapTagline(const QString& arabic, const QString& english,
                                           bool isArabicLanguage) const
{
    return ::roadmapTagline(arabic, english, isArabicLanguage);
}

QString DesktopPanelLayout::line(const QStringList& parts, bool rightToLeft) const
{
    return joinedDisplayLine(parts, rightToLeft);
}
