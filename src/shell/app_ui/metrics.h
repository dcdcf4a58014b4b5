#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// The standard controls' measures in a theme of one scale (see PageFrame::controlMetrics).
struct ThemeControlMetrics
{
    Q_GADGET
    QML_VALUE_TYPE(themeControlMetrics)
    Q_PROPERTY(double titleFontSize MEMBER titleFontSize)
    Q_PROPERTY(double iconSize MEMBER iconSize)
    Q_PROPERTY(double density MEMBER density)
    Q_PROPERTY(double fieldPaddingHorizontal MEMBER fieldPaddingHorizontal)
    Q_PROPERTY(double fieldPaddingVertical MEMBER fieldPaddingVertical)
    Q_PROPERTY(double fieldRadius MEMBER fieldRadius)
    Q_PROPERTY(double focusedBorderWidth MEMBER focusedBorderWidth)
    Q_PROPERTY(double buttonPaddingHorizontal MEMBER buttonPaddingHorizontal)
    Q_PROPERTY(double buttonPaddingVertical MEMBER buttonPaddingVertical)
public:
    double titleFontSize = 0;
    double iconSize = 0;
    double density = 0;
    double fieldPaddingHorizontal = 0;
    double fieldPaddingVertical = 0;
    double fieldRadius = 0;
    double focusedBorderWidth = 0;
    double buttonPaddingHorizontal = 0;
    double buttonPaddingVertical = 0;
};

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
    Q_INVOKABLE ThemeControlMetrics controlMetrics(double scale) const;

    Q_INVOKABLE double desktopFactor(double windowWidth) const;
    Q_INVOKABLE double desktopScale(double windowWidth, double base, double min, double max) const;

    Q_INVOKABLE QString countBadge(double count) const;
    Q_INVOKABLE QString uncappedCountBadge(double count) const;
    Q_INVOKABLE bool isNumericBadge(const QString& badge) const;
};
