#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// How the metrics strip divides its width into cards (see desktopMetricsLayout).
struct MetricsStripLayout
{
    Q_GADGET
    QML_VALUE_TYPE(metricsStripLayout)
    Q_PROPERTY(double targetWidth MEMBER targetWidth)
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(double cardWidth MEMBER cardWidth)
public:
    double targetWidth = 0;
    int columns = 1;
    double gap = 0;
    double cardWidth = 0;
};

// Layout arithmetic of the desktop shell's panels for QML: the metrics strip and the top
// header band. Every figure comes from the tested rules; QML only places items with them.
class DesktopPanelLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit DesktopPanelLayout(QObject* parent = nullptr);

    Q_INVOKABLE MetricsStripLayout metrics(double availableWidth, double widthFactor, bool compact) const;
    Q_INVOKABLE bool headerUsesOneRow(double bandWidth) const;
    // " • " between the parts, each kept in its own direction (see joinedDisplayLine).
    Q_INVOKABLE QString line(const QStringList& parts, bool rightToLeft) const;
};
