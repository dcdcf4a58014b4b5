#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// The frame every utility pane shares (the shell's and the features' alike): its margins and
// its title card, scaled by the window width's factor and kept between a least and a largest
// (DesktopScaleProfile).

class DesktopScaleProfile;

struct UtilityFrameSizes
{
    Q_GADGET
    QML_VALUE_TYPE(utilityFrameSizes)
    Q_PROPERTY(double sidePadding MEMBER sidePadding)
    Q_PROPERTY(double topInset MEMBER topInset)
    Q_PROPERTY(double bottomInset MEMBER bottomInset)
    Q_PROPERTY(double sectionGap MEMBER sectionGap)
    Q_PROPERTY(double headerPad MEMBER headerPad)
    Q_PROPERTY(double headerRadius MEMBER headerRadius)
    Q_PROPERTY(double headerColumnGap MEMBER headerColumnGap)
    Q_PROPERTY(double headerRowGap MEMBER headerRowGap)
    Q_PROPERTY(double iconTile MEMBER iconTile)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double titleFont MEMBER titleFont)
    Q_PROPERTY(double subtitleFont MEMBER subtitleFont)
public:
    double sidePadding = 0;
    double topInset = 0;
    double bottomInset = 0;
    double sectionGap = 0;
    double headerPad = 0;
    double headerRadius = 0;
    double headerColumnGap = 0;
    double headerRowGap = 0;
    double iconTile = 0;
    double icon = 0;
    double titleFont = 0;
    double subtitleFont = 0;

    friend bool operator==(const UtilityFrameSizes&, const UtilityFrameSizes&) = default;
};

UtilityFrameSizes utilityFrameSizes(const DesktopScaleProfile& p);

// A pane header puts its actions beside the title from this inner width, else under it.
constexpr double kPaneActionsBesideMinWidth = 720;
bool paneHeaderActionsBeside(double headerInnerWidth);

// The frame's sizes and its header's arrangement for QML (DesktopUtilityFrame).
class UtilityFrameSizing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit UtilityFrameSizing(QObject* parent = nullptr);

    Q_INVOKABLE UtilityFrameSizes at(double windowWidth) const;
    Q_INVOKABLE bool actionsBeside(double headerInnerWidth) const;
};
