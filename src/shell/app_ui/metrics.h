#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// The page-frame and desktop measures for QML. Every function takes the window size it
// depends on as an argument, so a binding that passes Window.width re-runs on a resize.
class Metrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Metrics(QObject* parent = nullptr);

    Q_INVOKABLE double pageTopPadding(double windowHeight) const;
    Q_INVOKABLE double pageHorizontalPadding(double windowWidth) const;
    // Infinity where content takes the full width, so Math.min(width, cap) always works.
    Q_INVOKABLE double mobileContentMaxWidth(double windowWidth) const;
    Q_INVOKABLE double adaptiveScale(double windowWidth, double windowHeight) const;

    Q_INVOKABLE double uiScaleForViewport(double windowWidth) const;
    Q_INVOKABLE double themeScale(double uiScale) const;
    Q_INVOKABLE double scaleThemeTextSize(double size, double scale) const;
    Q_INVOKABLE double textScale(double systemTextFactor, double uiScale) const;
    Q_INVOKABLE QVariantMap controlMetrics(double scale) const;

    Q_INVOKABLE double desktopFactor(double windowWidth) const;
    Q_INVOKABLE double desktopScale(double windowWidth, double base, double min, double max) const;

    Q_INVOKABLE QString countBadge(double count) const;
    Q_INVOKABLE QString uncappedCountBadge(double count) const;
    Q_INVOKABLE bool isNumericBadge(const QString& badge) const;
};
