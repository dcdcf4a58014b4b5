/*
 * Declares plain value structs of layout sizes for the home canvas, the top header and the metrics
 * cards, together with the functions that fill them. Each struct has a free function that builds
 * it from a DesktopScaleProfile, and two of these also take a layout flag. DesktopViewSizing
 * offers the same six structs to QML by window width, so QML passes a number and needs no profile.
 * A struct keeps no link to the profile or window it came from: after a resize a new value has to
 * be asked for.
 */
#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// The responsive sizes of the desktop views outside the sidebar, the command deck and the
// utility panes' frame (UtilityFrameSizing), grouped by view. Each is a base size scaled by the window width's factor and kept between a least
// and a largest (DesktopScaleProfile); QML reads them as typed values through DesktopScale, so
// a misspelt name is an error of the tools rather than a silent `undefined`.

class DesktopScaleProfile;

// The home canvas: its margins, the hero band and the gap between the body's columns.
struct HomeCanvasSizes
{
    // Q_GADGET gives the struct a meta-object without making it a QObject, so it stays copyable
    // and goes to QML by value. The macro ends in private access, which is why the public label
    // must stand before the fields. The properties have no notify signal: a change reaches a view
    // as a whole new value.
    Q_GADGET
    QML_VALUE_TYPE(homeCanvasSizes)
    Q_PROPERTY(double sidePadding MEMBER sidePadding)
    Q_PROPERTY(double cardGap MEMBER cardGap)
    Q_PROPERTY(double topInset MEMBER topInset)
    Q_PROPERTY(double bottomInset MEMBER bottomInset)
    Q_PROPERTY(double heroPad MEMBER heroPad)
    Q_PROPERTY(double heroRadius MEMBER heroRadius)
    Q_PROPERTY(double heroColumnGap MEMBER heroColumnGap)
    Q_PROPERTY(double heroRowGap MEMBER heroRowGap)
    Q_PROPERTY(double greetingGap MEMBER greetingGap)
    Q_PROPERTY(double brandGap MEMBER brandGap)
    Q_PROPERTY(double logoTile MEMBER logoTile)
    Q_PROPERTY(double logo MEMBER logo)
    Q_PROPERTY(double greetingFont MEMBER greetingFont)
    Q_PROPERTY(double nameFont MEMBER nameFont)
    Q_PROPERTY(double profitButton MEMBER profitButton)
    Q_PROPERTY(double chipGap MEMBER chipGap)
    Q_PROPERTY(double bodyColumnGap MEMBER bodyColumnGap)
public:
    // Zero is what a default-constructed value holds, and what stays in a field that the filling
    // function leaves out, with no error to show for it. A new size therefore needs three things:
    // the field, its Q_PROPERTY, without which QML cannot read it, and a value set in
    // homeCanvasSizes().
    double sidePadding = 0;
    double cardGap = 0;
    double topInset = 0;
    double bottomInset = 0;
    double heroPad = 0;
    double heroRadius = 0;
    double heroColumnGap = 0;
    double heroRowGap = 0;
    double greetingGap = 0;
    double brandGap = 0;
    double logoTile = 0;
    double logo = 0;
    double greetingFont = 0;
    double nameFont = 0;
    double profitButton = 0;
    double chipGap = 0;
    double bodyColumnGap = 0;

    // The defaulted comparison takes in every field, so a new one joins without an edit here.
    // Doubles are compared exactly: 12.0 and 12.0000001 are different sizes, and a value holding a
    // NaN is not equal to itself.
    friend bool operator==(const HomeCanvasSizes&, const HomeCanvasSizes&) = default;
};

// The home canvas's summary tiles and their card.
struct HomeStatsSizes
{
    // Names shared with another struct, such as iconTile, icon and accentBarWidth here and in
    // HomeQuickActionsSizes, are separate values; nothing in the types keeps them equal.
    Q_GADGET
    QML_VALUE_TYPE(homeStatsSizes)
    Q_PROPERTY(double pad MEMBER pad)
    Q_PROPERTY(double sectionGap MEMBER sectionGap)
    Q_PROPERTY(double titleRowGap MEMBER titleRowGap)
    Q_PROPERTY(double accentBarWidth MEMBER accentBarWidth)
    Q_PROPERTY(double accentBarHeight MEMBER accentBarHeight)
    Q_PROPERTY(double accentBarRadius MEMBER accentBarRadius)
    Q_PROPERTY(double titleFont MEMBER titleFont)
    Q_PROPERTY(double tilePadding MEMBER tilePadding)
    Q_PROPERTY(double tileRadius MEMBER tileRadius)
    Q_PROPERTY(double tileGap MEMBER tileGap)
    Q_PROPERTY(double iconTile MEMBER iconTile)
    Q_PROPERTY(double iconTileRadius MEMBER iconTileRadius)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double valueFont MEMBER valueFont)
    Q_PROPERTY(double labelFont MEMBER labelFont)
public:
    double pad = 0;
    double sectionGap = 0;
    double titleRowGap = 0;
    double accentBarWidth = 0;
    double accentBarHeight = 0;
    double accentBarRadius = 0;
    double titleFont = 0;
    double tilePadding = 0;
    double tileRadius = 0;
    double tileGap = 0;
    double iconTile = 0;
    double iconTileRadius = 0;
    double icon = 0;
    double valueFont = 0;
    double labelFont = 0;

    friend bool operator==(const HomeStatsSizes&, const HomeStatsSizes&) = default;
};

// The home canvas's quick management card and its action tiles.
struct HomeQuickActionsSizes
{
    // The value type's name starts in lower case, as QML asks of value types. That it equals the
    // name of the filling function is no clash, since the macro only records it as text for the
    // QML type registration.
    Q_GADGET
    QML_VALUE_TYPE(homeQuickActionsSizes)
    Q_PROPERTY(double padding MEMBER padding)
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(double sectionGap MEMBER sectionGap)
    Q_PROPERTY(double rowGap MEMBER rowGap)
    Q_PROPERTY(double accentBarWidth MEMBER accentBarWidth)
    Q_PROPERTY(double accentBarHeight MEMBER accentBarHeight)
    Q_PROPERTY(double titleFont MEMBER titleFont)
    Q_PROPERTY(double hintFont MEMBER hintFont)
    Q_PROPERTY(double actionMinHeight MEMBER actionMinHeight)
    Q_PROPERTY(double actionRadius MEMBER actionRadius)
    Q_PROPERTY(double iconTile MEMBER iconTile)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double actionTitleFont MEMBER actionTitleFont)
    Q_PROPERTY(double actionSubtitleFont MEMBER actionSubtitleFont)
    Q_PROPERTY(double badgeFont MEMBER badgeFont)
    Q_PROPERTY(double chevron MEMBER chevron)
public:
    double padding = 0;
    double gap = 0;
    double sectionGap = 0;
    double rowGap = 0;
    double accentBarWidth = 0;
    double accentBarHeight = 0;
    double titleFont = 0;
    double hintFont = 0;
    double actionMinHeight = 0;
    double actionRadius = 0;
    double iconTile = 0;
    double icon = 0;
    double actionTitleFont = 0;
    double actionSubtitleFont = 0;
    double badgeFont = 0;
    double chevron = 0;

    friend bool operator==(const HomeQuickActionsSizes&, const HomeQuickActionsSizes&) = default;
};

// The home canvas's inventory snapshot rows.
struct HomeInventorySizes
{
    Q_GADGET
    QML_VALUE_TYPE(homeInventorySizes)
    Q_PROPERTY(double listGap MEMBER listGap)
    Q_PROPERTY(double rowGap MEMBER rowGap)
    Q_PROPERTY(double iconTile MEMBER iconTile)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double nameFont MEMBER nameFont)
    Q_PROPERTY(double detailFont MEMBER detailFont)
    Q_PROPERTY(double valueFont MEMBER valueFont)
    Q_PROPERTY(double emptyIcon MEMBER emptyIcon)
    Q_PROPERTY(double barHeight MEMBER barHeight)
public:
    double listGap = 0;
    double rowGap = 0;
    double iconTile = 0;
    double icon = 0;
    double nameFont = 0;
    double detailFont = 0;
    double valueFont = 0;
    double emptyIcon = 0;
    double barHeight = 0;

    friend bool operator==(const HomeInventorySizes&, const HomeInventorySizes&) = default;
};

// The top header band, compact or not, and its indicator chips.
struct TopHeaderSizes
{
    // One struct serves both header layouts. The compact flag is not stored in it, so a value does
    // not tell which layout it was made for, and switching the layout needs a new value.
    Q_GADGET
    QML_VALUE_TYPE(topHeaderSizes)
    Q_PROPERTY(double padH MEMBER padH)
    Q_PROPERTY(double padV MEMBER padV)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(double columnGap MEMBER columnGap)
    Q_PROPERTY(double rowGap MEMBER rowGap)
    Q_PROPERTY(double titleFont MEMBER titleFont)
    Q_PROPERTY(double subtitleFont MEMBER subtitleFont)
    Q_PROPERTY(double chipGap MEMBER chipGap)
    Q_PROPERTY(double indicatorMaxWidth MEMBER indicatorMaxWidth)
    Q_PROPERTY(double indicatorRadius MEMBER indicatorRadius)
    Q_PROPERTY(double indicatorIcon MEMBER indicatorIcon)
    Q_PROPERTY(double indicatorFont MEMBER indicatorFont)
public:
    double padH = 0;
    double padV = 0;
    double radius = 0;
    double columnGap = 0;
    double rowGap = 0;
    double titleFont = 0;
    double subtitleFont = 0;
    double chipGap = 0;
    double indicatorMaxWidth = 0;
    double indicatorRadius = 0;
    double indicatorIcon = 0;
    double indicatorFont = 0;

    friend bool operator==(const TopHeaderSizes&, const TopHeaderSizes&) = default;
};

// One card of the metrics strip, narrow or not.
struct MetricsCardSizes
{
    Q_GADGET
    QML_VALUE_TYPE(metricsCardSizes)
    Q_PROPERTY(double padH MEMBER padH)
    Q_PROPERTY(double padV MEMBER padV)
    Q_PROPERTY(double tile MEMBER tile)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(double rowGap MEMBER rowGap)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double textGap MEMBER textGap)
    Q_PROPERTY(double labelFont MEMBER labelFont)
    Q_PROPERTY(double valueFont MEMBER valueFont)
public:
    double padH = 0;
    double padV = 0;
    double tile = 0;
    double radius = 0;
    double rowGap = 0;
    double icon = 0;
    double textGap = 0;
    double labelFont = 0;
    double valueFont = 0;

    friend bool operator==(const MetricsCardSizes&, const MetricsCardSizes&) = default;
};

// The profile is taken by const reference, so the forward declaration above is enough for this
// header; a source file that creates or reads a profile needs its full definition.
HomeCanvasSizes homeCanvasSizes(const DesktopScaleProfile& p);
HomeStatsSizes homeStatsSizes(const DesktopScaleProfile& p);
HomeQuickActionsSizes homeQuickActionsSizes(const DesktopScaleProfile& p);
HomeInventorySizes homeInventorySizes(const DesktopScaleProfile& p);
// The flag has no default, so each caller has to say which layout it draws.
TopHeaderSizes topHeaderSizes(const DesktopScaleProfile& p, bool compact);
MetricsCardSizes metricsCardSizes(const DesktopScaleProfile& p, bool narrow);

// The sizes above for QML, by the window width they are computed for.
class DesktopViewSizing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The default parent makes the class default constructible, which QML_SINGLETON relies on here
    // because no static create() function is declared. The QML engine makes the instance, one for
    // each engine.
    explicit DesktopViewSizing(QObject* parent = nullptr);

    // These are methods, not properties with a notify signal. A QML binding that calls one runs
    // again when a property read in its expression changes, so the width should be passed from the
    // window's own property; a number copied once would leave the sizes as they were after a
    // resize.
    Q_INVOKABLE HomeCanvasSizes homeCanvas(double windowWidth) const;
    Q_INVOKABLE HomeStatsSizes homeStats(double windowWidth) const;
    Q_INVOKABLE HomeQuickActionsSizes homeQuickActions(double windowWidth) const;
    Q_INVOKABLE HomeInventorySizes homeInventory(double windowWidth) const;
    Q_INVOKABLE TopHeaderSizes topHeader(double windowWidth, bool compact) const;
    // The caller supplies narrow beside the width, so the two can change independently, and a
    // binding has to read both from live properties to follow both.
    Q_INVOKABLE MetricsCardSizes metricsCard(double windowWidth, bool narrow) const;
};
