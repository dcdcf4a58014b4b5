/*
 * Plain value types that carry computed lengths from C++ to QML. sidebarSizes() and
 * commandDeckSizes() return the two outer types, SidebarSizes and CommandDeckSizes, which hold the
 * smaller region types by value; DesktopShellFrame keeps one of each and hands out copies through
 * its sidebar and deck properties. Nothing here computes or validates a number. The region types
 * have to be defined before the outer type that contains them, and ShellLabelSizes before both
 * outer types, because a by-value member needs a complete type.
 */
#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// The sizes of the sidebar and of the command deck for the window's width, grouped by the
// region they place. QML reads them as typed values (layout.frame.sidebar.brand.logo), so a
// misspelt name is an error of the tools rather than a silent `undefined`.

// The brand header at the top of the sidebar: logo, name, status line, collapse button.
struct SidebarBrandSizes
{
    // Q_GADGET gives the struct a meta-object without making it a QObject, so it stays copyable
    // and can be returned by value, but it has no signals. The properties therefore carry no
    // NOTIFY; bindings refresh through sizesChanged on the DesktopShellFrame property they start
    // from. The macro leaves private access behind it, which is why `public:` has to be repeated
    // before the fields.
    Q_GADGET
    QML_VALUE_TYPE(sidebarBrandSizes)
    Q_PROPERTY(double logo MEMBER logo)
    Q_PROPERTY(double nameFont MEMBER nameFont)
    Q_PROPERTY(double statusFont MEMBER statusFont)
    Q_PROPERTY(double logoGap MEMBER logoGap)
    Q_PROPERTY(double insetSide MEMBER insetSide)
    Q_PROPERTY(double insetTop MEMBER insetTop)
    Q_PROPERTY(double insetBottom MEMBER insetBottom)
    Q_PROPERTY(double nameGap MEMBER nameGap)
    Q_PROPERTY(double statusDot MEMBER statusDot)
    Q_PROPERTY(double statusDotGap MEMBER statusDotGap)
    Q_PROPERTY(double buttonGap MEMBER buttonGap)
    Q_PROPERTY(double collapsedGap MEMBER collapsedGap)
    Q_PROPERTY(double ringStroke MEMBER ringStroke)
    Q_PROPERTY(double ringInset MEMBER ringInset)
    Q_PROPERTY(double button MEMBER button)
    Q_PROPERTY(double buttonRadius MEMBER buttonRadius)
    Q_PROPERTY(double buttonIcon MEMBER buttonIcon)
public:
    // Zero is only the starting value, not a usable fallback: a field that is never filled in
    // reaches QML as 0, with no error. A new size needs the field, its Q_PROPERTY line and a value
    // from the function that builds the set; without the Q_PROPERTY line QML cannot see it.
    double logo = 0;
    double nameFont = 0;
    double statusFont = 0;
    double logoGap = 0;
    double insetSide = 0;
    double insetTop = 0;
    double insetBottom = 0;
    double nameGap = 0;
    double statusDot = 0;
    double statusDotGap = 0;
    double buttonGap = 0;
    double collapsedGap = 0;
    double ringStroke = 0;
    double ringInset = 0;
    double button = 0;
    double buttonRadius = 0;
    double buttonIcon = 0;

    // The defaulted comparison covers each field, so a newly added one joins it without an edit
    // here. Doubles are compared exactly, with no tolerance: 12.0 and 12.0001 differ, and a NaN
    // makes a set unequal even to its own copy.
    friend bool operator==(const SidebarBrandSizes&, const SidebarBrandSizes&) = default;
};

// The scrolling list of the sidebar: its insets and the gaps between its groups.
struct SidebarListSizes
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarListSizes)
    Q_PROPERTY(double insetSide MEMBER insetSide)
    Q_PROPERTY(double insetTop MEMBER insetTop)
    Q_PROPERTY(double insetBottom MEMBER insetBottom)
    Q_PROPERTY(double navLabelGap MEMBER navLabelGap)
    Q_PROPERTY(double navGap MEMBER navGap)
    Q_PROPERTY(double dividerSpace MEMBER dividerSpace)
    Q_PROPERTY(double groupLabelGap MEMBER groupLabelGap)
    Q_PROPERTY(double ruleWidth MEMBER ruleWidth)
    Q_PROPERTY(double ruleSpace MEMBER ruleSpace)
    Q_PROPERTY(double tileGap MEMBER tileGap)
    Q_PROPERTY(double groupGap MEMBER groupGap)
public:
    // The same name in another region is a separate value: list.insetSide can change while
    // brand.insetSide, nav.insetSide and quick.insetSide stay as they are.
    double insetSide = 0;
    double insetTop = 0;
    double insetBottom = 0;
    double navLabelGap = 0;
    double navGap = 0;
    double dividerSpace = 0;
    double groupLabelGap = 0;
    double ruleWidth = 0;
    double ruleSpace = 0;
    double tileGap = 0;
    double groupGap = 0;

    // Needed by SidebarSizes as well, whose own defaulted comparison calls this one for its `list`
    // member.
    friend bool operator==(const SidebarListSizes&, const SidebarListSizes&) = default;
};

// A group's small label above its entries, in the sidebar and in the command deck.
struct ShellLabelSizes
{
    // The type is shared, the values are not: SidebarSizes and CommandDeckSizes each hold their
    // own `label`, so the two can differ. A field added here appears in both.
    Q_GADGET
    QML_VALUE_TYPE(shellLabelSizes)
    Q_PROPERTY(double indent MEMBER indent)
    Q_PROPERTY(double font MEMBER font)
public:
    double indent = 0;
    double font = 0;

    // Both outer types compare their `label` through this operator; without it their defaulted
    // operators would be deleted, and any code comparing them would stop compiling.
    friend bool operator==(const ShellLabelSizes&, const ShellLabelSizes&) = default;
};

// One section tile of the sidebar.
struct SidebarNavSizes
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarNavSizes)
    Q_PROPERTY(double cellHeight MEMBER cellHeight)
    Q_PROPERTY(double square MEMBER square)
    Q_PROPERTY(double collapsedIcon MEMBER collapsedIcon)
    Q_PROPERTY(double insetVertical MEMBER insetVertical)
    Q_PROPERTY(double insetSide MEMBER insetSide)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double font MEMBER font)
    Q_PROPERTY(double leadingDot MEMBER leadingDot)
    Q_PROPERTY(double rowGap MEMBER rowGap)
    Q_PROPERTY(double trailingDot MEMBER trailingDot)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(int labelLines MEMBER labelLines)
public:
    // Lengths for the full and the collapsed form sit side by side in one set, so the QML has to
    // pick the field that matches the form it draws.
    double cellHeight = 0;
    double square = 0;
    double collapsedIcon = 0;
    double insetVertical = 0;
    double insetSide = 0;
    double icon = 0;
    double font = 0;
    double leadingDot = 0;
    double rowGap = 0;
    double trailingDot = 0;
    double radius = 0;
    // A count, not a length, and so an int. A double assigned to it loses its fraction: 1.9 is
    // stored as 1.
    int labelLines = 0;

    friend bool operator==(const SidebarNavSizes&, const SidebarNavSizes&) = default;
};

// One quick-action tile of the sidebar.
struct SidebarQuickSizes
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarQuickSizes)
    Q_PROPERTY(double cellHeight MEMBER cellHeight)
    Q_PROPERTY(double square MEMBER square)
    Q_PROPERTY(double collapsedIcon MEMBER collapsedIcon)
    Q_PROPERTY(double badgeDot MEMBER badgeDot)
    Q_PROPERTY(double badgeDotRing MEMBER badgeDotRing)
    Q_PROPERTY(double insetVertical MEMBER insetVertical)
    Q_PROPERTY(double insetSide MEMBER insetSide)
    Q_PROPERTY(double iconSquare MEMBER iconSquare)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double iconGap MEMBER iconGap)
    Q_PROPERTY(double titleFont MEMBER titleFont)
    Q_PROPERTY(double subtitleFont MEMBER subtitleFont)
    Q_PROPERTY(double subtitleGap MEMBER subtitleGap)
    Q_PROPERTY(bool showsSubtitle MEMBER showsSubtitle)
    Q_PROPERTY(double badgeGap MEMBER badgeGap)
    Q_PROPERTY(double badgeFont MEMBER badgeFont)
    Q_PROPERTY(double badgeInsetSide MEMBER badgeInsetSide)
    Q_PROPERTY(double badgeInsetVertical MEMBER badgeInsetVertical)
    Q_PROPERTY(double chevron MEMBER chevron)
    Q_PROPERTY(double iconRadius MEMBER iconRadius)
    Q_PROPERTY(double collapsedSquareRadius MEMBER collapsedSquareRadius)
    Q_PROPERTY(double radius MEMBER radius)
public:
    double cellHeight = 0;
    double square = 0;
    double collapsedIcon = 0;
    double badgeDot = 0;
    double badgeDotRing = 0;
    double insetVertical = 0;
    double insetSide = 0;
    double iconSquare = 0;
    double icon = 0;
    double iconGap = 0;
    double titleFont = 0;
    double subtitleFont = 0;
    double subtitleGap = 0;
    // A flag kept apart from the lengths. Nothing in this type ties it to subtitleFont and
    // subtitleGap, which may hold non-zero values while it is false, so a reader has to test the
    // flag itself.
    bool showsSubtitle = false;
    double badgeGap = 0;
    double badgeFont = 0;
    double badgeInsetSide = 0;
    double badgeInsetVertical = 0;
    double chevron = 0;
    double iconRadius = 0;
    double collapsedSquareRadius = 0;
    double radius = 0;

    friend bool operator==(const SidebarQuickSizes&, const SidebarQuickSizes&) = default;
};

// Every size of the sidebar, by region.
struct SidebarSizes
{
    // The `sidebar` property is announced as a whole: a change to a single nested size still
    // arrives as one sizesChanged, and bindings that read any part of the set through the frame
    // are evaluated again.
    Q_GADGET
    QML_VALUE_TYPE(sidebarSizes)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double collapsedWidth MEMBER collapsedWidth)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(SidebarBrandSizes brand MEMBER brand)
    Q_PROPERTY(SidebarListSizes list MEMBER list)
    Q_PROPERTY(ShellLabelSizes label MEMBER label)
    Q_PROPERTY(SidebarNavSizes nav MEMBER nav)
    Q_PROPERTY(SidebarQuickSizes quick MEMBER quick)
public:
    // DesktopShellFrame::sidebarWidth() returns this same field, so sidebarWidth and sidebar.width
    // agree and share the sizesChanged signal. The width of the expanded sidebar is a separate
    // value, ShellFrame::sidebarExpandedWidth, announced by frameChanged.
    double width = 0;
    double collapsedWidth = 0;
    double radius = 0;
    SidebarBrandSizes brand;
    SidebarListSizes list;
    ShellLabelSizes label;
    SidebarNavSizes nav;
    SidebarQuickSizes quick;

    // Compares the three widths and radii, then descends into each region. Two sets that differ
    // only in quick.badgeDot, say 6 against 6.5, are unequal because the `quick` members are.
    friend bool operator==(const SidebarSizes&, const SidebarSizes&) = default;
};

// One section chip of the command deck.
struct DeckNavChipSizes
{
    Q_GADGET
    QML_VALUE_TYPE(deckNavChipSizes)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(double font MEMBER font)
    Q_PROPERTY(double insetSide MEMBER insetSide)
    Q_PROPERTY(double insetVertical MEMBER insetVertical)
    Q_PROPERTY(double radius MEMBER radius)
public:
    // These six fields have the same names as the first six of DeckActionChipSizes, but the types
    // are unrelated, so section chips and action chips are sized independently.
    double icon = 0;
    double gap = 0;
    double font = 0;
    double insetSide = 0;
    double insetVertical = 0;
    double radius = 0;

    friend bool operator==(const DeckNavChipSizes&, const DeckNavChipSizes&) = default;
};

// One quick-action chip of the command deck, with its badge.
struct DeckActionChipSizes
{
    Q_GADGET
    QML_VALUE_TYPE(deckActionChipSizes)
    Q_PROPERTY(double icon MEMBER icon)
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(double font MEMBER font)
    Q_PROPERTY(double insetSide MEMBER insetSide)
    Q_PROPERTY(double insetVertical MEMBER insetVertical)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(double badgeGap MEMBER badgeGap)
    Q_PROPERTY(double badgeFont MEMBER badgeFont)
    Q_PROPERTY(double badgeInsetSide MEMBER badgeInsetSide)
    Q_PROPERTY(double badgeInsetVertical MEMBER badgeInsetVertical)
public:
    double icon = 0;
    double gap = 0;
    double font = 0;
    double insetSide = 0;
    double insetVertical = 0;
    double radius = 0;
    // The badge has its own font and insets, separate from `font`, `insetSide` and `insetVertical`
    // of the chip around it, so changing the chip's padding leaves the badge's as it was.
    double badgeGap = 0;
    double badgeFont = 0;
    double badgeInsetSide = 0;
    double badgeInsetVertical = 0;

    friend bool operator==(const DeckActionChipSizes&, const DeckActionChipSizes&) = default;
};

// Every size of the command deck, by region.
struct CommandDeckSizes
{
    // Built from the scale profile and the compact flag alone, so neither the window's height nor
    // the collapsed sidebar is an input. The limit on the deck's height is not among these sizes;
    // it is ShellFrame::deckMaxHeight, which QML reads from the frame.
    Q_GADGET
    QML_VALUE_TYPE(commandDeckSizes)
    Q_PROPERTY(double insetSide MEMBER insetSide)
    Q_PROPERTY(double insetVertical MEMBER insetVertical)
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(double logo MEMBER logo)
    Q_PROPERTY(double logoGap MEMBER logoGap)
    Q_PROPERTY(double nameFont MEMBER nameFont)
    Q_PROPERTY(double brandGap MEMBER brandGap)
    Q_PROPERTY(double chipSpacing MEMBER chipSpacing)
    Q_PROPERTY(double groupsGap MEMBER groupsGap)
    Q_PROPERTY(double labelGap MEMBER labelGap)
    Q_PROPERTY(double groupGap MEMBER groupGap)
    Q_PROPERTY(ShellLabelSizes label MEMBER label)
    Q_PROPERTY(DeckNavChipSizes navChip MEMBER navChip)
    Q_PROPERTY(DeckActionChipSizes actionChip MEMBER actionChip)
public:
    double insetSide = 0;
    double insetVertical = 0;
    double radius = 0;
    double logo = 0;
    double logoGap = 0;
    double nameFont = 0;
    double brandGap = 0;
    double chipSpacing = 0;
    double groupsGap = 0;
    double labelGap = 0;
    double groupGap = 0;
    // Held by value, so copying the deck's sizes copies these too, and a copy taken earlier does
    // not follow later changes to the frame.
    ShellLabelSizes label;
    DeckNavChipSizes navChip;
    DeckActionChipSizes actionChip;

    // Relies on the comparisons of ShellLabelSizes, DeckNavChipSizes and DeckActionChipSizes, so a
    // region type added to the deck needs an operator== of its own.
    friend bool operator==(const CommandDeckSizes&, const CommandDeckSizes&) = default;
};
