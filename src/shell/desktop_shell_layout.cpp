/*
 * Holds what the desktop shell shows around its pages: geometry, navigation and quick action
 * lists, the open utility pane, header texts, metrics and the date. DesktopShellLayout owns a
 * frame, a pane and a lists object and passes changes on to them; its setters ignore an unchanged
 * value, store a new one, then rebuild and signal what depends on it. setWorkshop ties the signals
 * of the workshop, its settings and the registered features to those rebuilds. Lists are cached
 * until the next rebuild, while metrics of a hidden panel are only marked stale and computed on
 * the next read.
 */
#include "shell/desktop_shell_layout.h"

#include "core/number_date_format.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "modularity/badges.h"

#include <QtCore/QLocale>
#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>

#include <algorithm>

namespace {

// Blank when no pane has that value.
QString paneIconOf(const QString& value)
{
    const std::optional<UtilityPane> pane = findUtilityPane(value);
    return pane ? pane->icon : QString();
}

// The map's keys are the names QML reads. The accent travels as "color", and numericBadge is
// worked out here so that views need not inspect the badge text.
QVariantMap toVariant(const QuickActionItem& item)
{
    return {
        {QStringLiteral("key"), item.key},
        {QStringLiteral("title"), item.title},
        {QStringLiteral("subtitle"), item.subtitle},
        {QStringLiteral("icon"), item.icon},
        {QStringLiteral("color"), item.accent},
        {QStringLiteral("badge"), item.badge},
        {QStringLiteral("numericBadge"), Badges::isNumericBadge(item.badge)},
        {QStringLiteral("pane"), item.pane},
        {QStringLiteral("action"), item.action},
    };
}

} // namespace

// Works out the frame from the window size alone. A window of 1280 by 720 has a sidebar 268 wide,
// an outer margin of 10 and a compact header; it is dense because its width is below 1450, though
// not short.
ShellFrame desktopShellFrame(double w, double h)
{
    const DesktopScaleProfile profile(w);
    ShellFrame f;
    f.usesSidebar = w >= 1220;
    // Widths from 980 up to 1220 have neither a sidebar nor a compact deck.
    f.deckCompact = !f.usesSidebar && w < 980;
    // The steps here and below are tested from the widest down, so the first match is the right
    // one; 1300 itself already gets 14.
    f.outerMargin = w >= 1800 ? 18 : w >= 1300 ? 14 : w >= 1000 ? 10 : 8;
    f.topMargin = profile.scale(12, 8, 16);
    f.blockGap = w < 1700 ? 10 : 14;
    f.columnGap = w < 1700 ? 12 : 18;
    f.contentRadius = profile.scale(16, 12, 20);
    f.sidebarExpandedWidth = w >= 2000 ? 332 : w >= 1700 ? 306 : w >= 1450 ? 286 : 268;
    f.sidebarCompact = w < 1450;
    f.headerCompact = !f.usesSidebar || w < 1380;
    f.metricsCompact = !f.usesSidebar;
    f.isShort = h < 700;
    // Reads sidebarCompact, so it has to come after that is set. Any width below 1450 is dense
    // whatever the height.
    f.dense = f.sidebarCompact || h < 820;
    f.deckMaxHeight = kDeckHeightShare * h;
    return f;
}


// Every size goes through the profile's scale with its own bounds, apart from a few fixed values
// and expandedWidth, which the frame has already chosen by window width.
SidebarSizes sidebarSizes(const DesktopScaleProfile& p, double expandedWidth, bool compact, bool dense, bool isShort,
                          bool collapsed)
{
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    // Dense mode swaps only the base and keeps the bounds: D(12, 9, 7, 14) scales 9 instead of 12,
    // both between 7 and 14.
    const auto D = [&S, dense](double normal, double denseBase, double min, double max) {
        return S(dense ? denseBase : normal, min, max);
    };
    const double logoMax = compact ? 50 : 56;
    // Short is tested before dense since a frame below 700 in height is also dense; the other
    // order would never reach the short values. A short sidebar starts from 34 with a minimum of
    // 30, while the maximum follows compact alone.
    const double logoBase = isShort ? 34 : dense ? 38 : 46;
    const double logoMin = isShort ? 30 : dense ? 32 : 38;

    SidebarBrandSizes brand;
    brand.logo = S(logoBase, logoMin, logoMax);
    brand.nameFont = S(compact ? 15 : 16.3, 13.5, 18.5);
    brand.statusFont = S(compact ? 11.2 : 11.8, 10, 13.2);
    brand.logoGap = D(12, 9, 7, 14);
    // Collapsed outranks compact: the narrow rail has one inset for both.
    brand.insetSide = collapsed ? S(10, 8, 12) : S(compact ? 14 : 18, 11, 24);
    brand.insetTop = S(isShort ? 12 : dense ? 14 : 20, 10, 24);
    brand.insetBottom = S(isShort ? 10 : dense ? 12 : 16, 8, 20);
    brand.nameGap = S(4, 3, 5);
    brand.statusDot = S(7, 5.5, 8);
    brand.statusDotGap = S(6, 4.5, 7);
    brand.buttonGap = S(8, 6, 10);
    brand.collapsedGap = S(10, 8, 12);
    brand.ringStroke = S(1.7, 1.2, 2);
    brand.ringInset = S(2, 1.5, 2.6);
    brand.button = S(32, 28, 36);
    brand.buttonRadius = 12.0;
    brand.buttonIcon = S(16, 14, 18);
    SidebarListSizes list;
    list.insetSide = collapsed ? S(8, 6, 10) : S(compact ? 10 : 12, 8, 18);
    list.insetTop = D(14, 8, 6, 18);
    list.insetBottom = D(16, 10, 8, 20);
    list.navLabelGap = D(10, 6, 5, 12);
    list.navGap = D(6, 3, 2, 8);
    list.dividerSpace = D(12, 8, 6, 14);
    list.groupLabelGap = D(7, 5, 4, 9);
    list.ruleWidth = S(24, 18, 28);
    list.ruleSpace = D(5, 4, 3, 7);
    list.tileGap = D(6, 4, 3, 8);
    list.groupGap = D(13, 8, 6, 15);
    ShellLabelSizes label;
    // Written out instead of using D because the dense form needs a lower minimum as well, 0
    // against 7. The vertical insets and the quick icon square below do the same for their
    // minimums.
    label.indent = dense ? S(2, 0, 12) : S(10, 7, 12);
    label.font = D(10.8, 10.4, 9.2, 12.2);
    SidebarNavSizes nav;
    nav.cellHeight = D(48, 42, 38, 54);
    nav.square = D(42, 36, 34, 48);
    nav.collapsedIcon = D(23, 20, 18, 26);
    nav.insetVertical = dense ? S(8, 6.5, 14.5) : S(12, 9, 14.5);
    nav.insetSide = D(14, 12, 10, 16.5);
    nav.icon = D(21, 18, 16, 24);
    nav.font = D(14.8, 13, 11.8, 16.4);
    nav.leadingDot = D(7, 6, 5, 8);
    nav.rowGap = D(12, 10, 8, 14);
    nav.trailingDot = D(8, 7, 6, 9);
    nav.radius = S(14, 11, 16);
    // A line count, so it is not scaled.
    nav.labelLines = dense ? 2 : 4;
    // Kept apart because two quick action radii derive from it.
    const double iconRadius = D(12, 10, 8, 14);
    SidebarQuickSizes quick;
    quick.cellHeight = D(48, 42, 38, 54);
    quick.square = D(42, 36, 34, 48);
    quick.collapsedIcon = D(22, 19, 17, 25);
    quick.badgeDot = S(17, 15, 19);
    quick.badgeDotRing = S(2, 1.5, 2.5);
    quick.insetVertical = dense ? S(7, 5.5, 14) : S(11, 8, 14);
    quick.insetSide = D(13, 12, 10, 15);
    quick.iconSquare = dense ? S(30, 26, 42) : S(36, 28, 42);
    quick.icon = D(17, 15, 13, 20);
    quick.iconGap = D(12, 10, 8, 13);
    quick.titleFont = D(14.4, 12.6, 11.4, 16.2);
    quick.subtitleFont = S(11.5, 9.6, 12.4);
    quick.subtitleGap = S(2, 1, 3);
    // Dense rows drop the subtitle, in step with their smaller cell height.
    quick.showsSubtitle = !dense;
    quick.badgeGap = S(8, 6, 10);
    quick.badgeFont = S(10.5, 9, 12);
    quick.badgeInsetSide = S(7, 5.5, 9);
    quick.badgeInsetVertical = S(3, 2, 4);
    quick.chevron = D(14, 13, 11.5, 15.5);
    quick.iconRadius = iconRadius;
    // The 4 is added after scaling, so the collapsed square stays exactly that much rounder than
    // the icon: 12 gives 16.
    quick.collapsedSquareRadius = iconRadius + 4;
    quick.radius = S(14, 11, 16);
    // Computed in both states and also given out as collapsedWidth, so the collapsed width is
    // known while the sidebar is still expanded.
    const double collapsedWidth = S(80, 72, 88);
    SidebarSizes sizes;
    sizes.width = collapsed ? collapsedWidth : expandedWidth;
    sizes.collapsedWidth = collapsedWidth;
    sizes.radius = S(22, 18, 26);
    sizes.brand = brand;
    sizes.list = list;
    sizes.label = label;
    sizes.nav = nav;
    sizes.quick = quick;
    return sizes;
}

// Sizes for the deck of chips. Compact affects only the values taken through C; those through S
// depend on the profile alone.
CommandDeckSizes commandDeckSizes(const DesktopScaleProfile& p, bool compact)
{
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    // As with the dense helper of the sidebar, only the base changes: the logo scales from 34
    // instead of 38, still between 28 and 46.
    const auto C = [&S, compact](double normal, double compactBase, double min, double max) {
        return S(compact ? compactBase : normal, min, max);
    };
    DeckNavChipSizes navChip;
    navChip.icon = S(15, 12.5, 17);
    navChip.gap = S(6, 4, 7);
    navChip.font = S(12.2, 10.6, 13.4);
    navChip.insetSide = S(11, 8, 13);
    navChip.insetVertical = S(8, 6, 9.5);
    navChip.radius = S(11, 9, 13);
    DeckActionChipSizes actionChip;
    actionChip.icon = C(15, 14, 12, 17);
    actionChip.gap = S(6, 4, 8);
    actionChip.font = C(12.4, 11.8, 10.4, 13.8);
    actionChip.insetSide = C(12, 10, 8, 14);
    actionChip.insetVertical = C(8, 7, 6, 10);
    actionChip.radius = S(11, 9, 13);
    actionChip.badgeGap = S(6, 4, 8);
    actionChip.badgeFont = S(10.2, 9, 11.5);
    actionChip.badgeInsetSide = S(6, 5, 8);
    actionChip.badgeInsetVertical = S(2, 1.5, 3);
    ShellLabelSizes label;
    label.indent = S(2, 0, 12);
    label.font = S(10.4, 9.2, 12.2);
    CommandDeckSizes sizes;
    sizes.insetSide = S(14, 10, 18);
    sizes.insetVertical = C(14, 12, 9, 18);
    sizes.radius = S(16, 12, 20);
    sizes.logo = C(38, 34, 28, 46);
    sizes.logoGap = S(10, 7, 12);
    sizes.nameFont = C(16.5, 15, 12.5, 18.5);
    sizes.brandGap = S(12, 8, 14);
    sizes.chipSpacing = S(8, 6, 10);
    sizes.groupsGap = S(12, 8, 14);
    sizes.labelGap = S(6, 4, 8);
    sizes.groupGap = S(10, 7, 12);
    sizes.label = label;
    sizes.navChip = navChip;
    sizes.actionChip = actionChip;
    return sizes;
}

// The three helpers are children of the layout and are deleted with it. The frame is laid out at
// once from the initial size, so sizes can be read before the window reports any. The action lists
// are not built here; they wait for a workshop, a read or componentComplete.
DesktopShellLayout::DesktopShellLayout(QObject* parent)
    : QObject(parent), m_frame(new DesktopShellFrame(this)), m_pane(new DesktopShellPane(this)),
      m_lists(new DesktopShellLists(this))
{
    connect(m_pane, &DesktopShellPane::changed, this, &DesktopShellLayout::paneChanged);
    m_frame->layOut(m_width, m_height, m_sidebarCollapsed);
    rebuildTexts();
    refreshDate();
}

void DesktopShellLayout::componentComplete()
{
    // Cleared first: while it is set, builtActions hands out the lists unbuilt. If setWorkshop has
    // already built them, the rebuild below is skipped.
    m_beingBuilt = false;
    // A layout given no workshop: its lists as they stand, for the reads that found them empty.
    if (!m_lists->m_actionsBuilt)
        rebuildActions();
}

// Moves the shell to another workshop, or to none. The old one's connections go first, then the
// new one's are made, and at the end everything derived is rebuilt in either case, so a null
// workshop leaves English texts, no metrics and an alert count of 0.
void DesktopShellLayout::setWorkshop(WorkshopController* workshop)
{
    if (workshop == m_workshop)
        return;
    if (m_workshop) {
        disconnect(m_workshop, nullptr, this, nullptr);
        // The settings groups send signals of their own, which disconnecting from the workshop
        // does not cover.
        m_workshop->settings().disconnectReceiver(this);
        disconnect(m_metricsFollow);
        // Destroying this object drops every connection that has it as receiver or context, so no
        // handles are kept for the single entries.
        m_badgeFollow.reset();
        // The updater belongs to the registry and outlives the change of workshop; left connected,
        // it would be connected a second time below.
        if (QObject* updater = ShellRegistry::instance().updateChip().source)
            disconnect(updater, nullptr, this, nullptr);
    }
    m_workshop = workshop;
    if (m_workshop) {
        // A change of language reaches all translated text, including badges, metric labels and
        // the pane's title, so all of it is rebuilt.
        const auto texts = [this] {
            rebuildTexts();
            rebuildActions();
            rebuildMetrics();
            Q_EMIT m_pane->changed();
            Q_EMIT updateStatusLabelChanged();
        };
        connect(&m_workshop->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, texts);
        connect(&m_workshop->settings().identity(), &IdentitySettingsGroup::workshopNameChanged, this,
                &DesktopShellLayout::textsChanged);
        connect(m_workshop, &WorkshopController::numberDateLocaleChanged, this, &DesktopShellLayout::refreshDate);
        // Each entry says after which of its feature's signals it is read again; an open pane
        // whose entry stops or starts being shown (Tivrano outside Iraq) is shown again.
        const auto actions = [this] {
            rebuildActions();
            m_pane->recheckShown();
        };
        m_badgeFollow = std::make_unique<QObject>();
        for (const ShellEntry& entry : ShellRegistry::instance().entries()) {
            if (entry.follow)
                entry.follow(m_badgeFollow.get(), actions);
        }
        // The alert count is taken while the actions are built, hence the same callback as for the
        // entries.
        if (const ShellAlertCount& alerts = ShellRegistry::instance().alertCount(); alerts.follow)
            alerts.follow(m_badgeFollow.get(), actions);
        connect(&m_workshop->settings().regional(), &RegionalSettingsGroup::currencyCodeChanged, this,
                &DesktopShellLayout::rebuildMetrics);
        connect(m_workshop, &WorkshopController::numberDateLocaleChanged, this, &DesktopShellLayout::rebuildMetrics);
        if (const ShellMetrics& metrics = ShellRegistry::instance().metrics(); metrics.follow)
            m_metricsFollow = metrics.follow(this, [this] { rebuildMetrics(); });
        const ShellUpdateChip& chip = ShellRegistry::instance().updateChip();
        if (QObject* updater = chip.source) {
            // The updater is known only as a QObject with property names, so its notify signals
            // are found at run time and tied straight to this signal. A name it does not have, or
            // a property without a notify signal, is passed over.
            const QMetaMethod changed = QMetaMethod::fromSignal(&DesktopShellLayout::updateStatusLabelChanged);
            const QMetaObject* type = updater->metaObject();
            for (const QByteArray& name : {chip.labelProperty, chip.infoProperty, chip.checkingProperty}) {
                const int at = type->indexOfProperty(name.constData());
                if (at >= 0 && type->property(at).hasNotifySignal())
                    connect(updater, type->property(at).notifySignal(), this, changed);
            }
        }
    }
    // Settles whether the active pane may still show before views hear of the new workshop.
    m_pane->recheckShown();
    Q_EMIT workshopChanged();
    rebuildTexts();
    rebuildActions();
    rebuildMetrics();
    refreshDate();
    Q_EMIT m_pane->changed();
    Q_EMIT updateStatusLabelChanged();
}

// The index is stored before anything else because both the header title and the metrics are
// worked out from it.
void DesktopShellLayout::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT indexChanged();
    Q_EMIT paneChanged();
    rebuildMetrics();
    // The date is taken again whenever the shell changes what it shows; nothing watches the
    // clock for midnight.
    refreshDate();
}

void DesktopShellLayout::setTitles(const QStringList& titles)
{
    if (titles == m_titles)
        return;
    m_titles = titles;
    Q_EMIT titlesChanged();
    // With no pane open the header title comes from this list, so its readers are told as well.
    Q_EMIT paneChanged();
}

void DesktopShellLayout::setWindowWidth(double width)
{
    // A view not laid out yet has no size: the last frame stands until it has one.
    if (width <= 0 || width == m_width)
        return;
    m_width = width;
    // Laid out before the signal, so whoever reacts to the new size already finds the new frame.
    m_frame->layOut(m_width, m_height, m_sidebarCollapsed);
    Q_EMIT windowSizeChanged();
}

void DesktopShellLayout::setWindowHeight(double height)
{
    if (height <= 0 || height == m_height)
        return;
    m_height = height;
    // Height alone can change the density: at a width of 1500, going from 830 to 810 turns dense
    // on, while the sidebar keeps its 286.
    m_frame->layOut(m_width, m_height, m_sidebarCollapsed);
    Q_EMIT windowSizeChanged();
}

void DesktopShellLayout::setSidebarCollapsed(bool collapsed)
{
    if (collapsed == m_sidebarCollapsed)
        return;
    m_sidebarCollapsed = collapsed;
    Q_EMIT sidebarCollapsedChanged();
    // The frame does not depend on the collapse, so only the sizes are made again.
    m_frame->setSidebarCollapsed(collapsed);
}

// Hides QObject::tr on purpose of use: it takes both texts and lets the workshop choose, with
// English when there is none.
QString DesktopShellLayout::tr(const QString& ar, const QString& en) const
{
    return m_workshop ? m_workshop->tr(ar, en) : en;
}

DesktopShellPane::DesktopShellPane(DesktopShellLayout* layout) : QObject(layout), m_layout(layout) {}

// A pane may show when its entry is registered, is a pane, and its own condition holds; an entry
// without a condition is always allowed.
bool DesktopShellPane::mayShow(const QString& pane)
{
    const ShellEntry* entry = ShellRegistry::instance().find(pane);
    return entry && entry->isPane && (!entry->shown || entry->shown());
}

// The pane that really shows. One that is active but not allowed gives blank, while m_active keeps
// it, so it comes back once its condition holds again.
QString DesktopShellPane::effective() const
{
    if (m_active.isEmpty() || !mayShow(m_active))
        return {};
    return m_active;
}

QString DesktopShellPane::title() const
{
    const std::optional<UtilityPane> pane = findUtilityPane(effective());
    return pane ? m_layout->tr(pane->titleAr, pane->titleEn) : QString();
}

QString DesktopShellPane::page() const
{
    const std::optional<UtilityPane> pane = findUtilityPane(effective());
    return pane ? pane->page : QString();
}

QString DesktopShellPane::icon() const
{
    return paneIconOf(effective());
}

// Finds the quick action that opens the current pane, the source of its accent and subtitle. The
// pointer leads into the lists' groups, which buildActions replaces, so use it at once and do not
// store it. Null when no pane shows or no item opens it.
const QuickActionItem* DesktopShellPane::itemOfPane() const
{
    const QString pane = effective();
    if (pane.isEmpty())
        return nullptr;
    for (const ActionGroup& group : m_layout->lists()->groups()) {
        for (const QuickActionItem& item : group.items) {
            if (item.pane == pane)
                return &item;
        }
    }
    return nullptr;
}

QColor DesktopShellPane::accent() const
{
    const QuickActionItem* item = itemOfPane();
    return item ? item->accent : QColor(QStringLiteral("#10B981"));
}

QString DesktopShellPane::subtitle() const
{
    const QuickActionItem* item = itemOfPane();
    return item ? item->subtitle : QString();
}

void DesktopShellPane::open(const QString& pane)
{
    // A refused pane leaves the current one open.
    if (!mayShow(pane))
        return;
    setActive(pane);
}

// Compares with the answer remembered in m_activeShown, so signals go out only when the active
// pane appears or disappears, not on each badge update that leads here.
void DesktopShellPane::recheckShown()
{
    const bool shown = mayShow(m_active);
    if (shown == m_activeShown)
        return;
    m_activeShown = shown;
    if (!m_active.isEmpty())
        Q_EMIT changed();
}

void DesktopShellPane::setActive(const QString& pane)
{
    if (pane == m_active)
        return;
    m_active = pane;
    // Remembered together with the pane, or the next recheckShown would compare with the previous
    // pane's answer.
    m_activeShown = mayShow(pane);
    Q_EMIT changed();
}

namespace {

// The member pointer chooses which of the chip's property names to read. Without an updater the
// result is an invalid QVariant, which the callers turn into a blank label or false.
QVariant updateChipValue(QByteArray ShellUpdateChip::*property)
{
    const ShellUpdateChip& chip = ShellRegistry::instance().updateChip();
    return chip.source ? chip.source->property((chip.*property).constData()) : QVariant();
}

} // namespace

QString DesktopShellLayout::updateStatusLabel() const
{
    return updateChipValue(&ShellUpdateChip::labelProperty).toString();
}

QVariant DesktopShellLayout::updateInfo() const
{
    return updateChipValue(&ShellUpdateChip::infoProperty);
}

bool DesktopShellLayout::isCheckingUpdate() const
{
    return updateChipValue(&ShellUpdateChip::checkingProperty).toBool();
}

QString DesktopShellLayout::headerTitle() const
{
    // value() gives a blank title for an index outside the list, for instance before the titles
    // are set.
    return m_pane->isOpen() ? m_pane->title() : m_titles.value(m_index);
}

QString DesktopShellLayout::workshopDisplayName() const
{
    // Trimmed first, so a name made only of spaces falls back to the default.
    const QString name = m_workshop ? m_workshop->settings().identity().workshopName().trimmed() : QString();
    return name.isEmpty() ? tr(QStringLiteral("كورفانتا rez"), QStringLiteral("Korvanta Ruzo")) : name;
}

// Closes the pane and passes the request on; m_index stays as it is until setIndex is called.
// Choosing the section already shown therefore still closes a pane lying over it.
void DesktopShellLayout::selectIndex(int index)
{
    m_pane->close();
    Q_EMIT sectionSelected(index);
}

DesktopShellLists::DesktopShellLists(DesktopShellLayout* layout) : QObject(layout), m_layout(layout) {}

// A pane takes precedence over an action when an item has both; an item with neither does nothing.
void DesktopShellLists::runItem(const QuickActionItem& item)
{
    if (!item.pane.isEmpty())
        m_layout->pane()->open(item.pane);
    else if (!item.action.isEmpty())
        Q_EMIT m_layout->actionRequested(item.action);
}

void DesktopShellLists::openQuickAction(const QString& key)
{
    for (const ActionGroup& group : groups()) {
        for (const QuickActionItem& item : group.items) {
            if (item.key == key) {
                // The first item with the key wins, so a key found in two groups runs once.
                runItem(item);
                return;
            }
        }
    }
}

void DesktopShellLists::openHomeQuickAction(int position)
{
    const std::vector<QuickActionItem>& items = homeItems();
    // Positions come from QML and may lie outside the list; those are ignored.
    if (position >= 0 && position < int(items.size()))
        runItem(items[std::size_t(position)]);
}

void DesktopShellLayout::refreshDate()
{
    QString text;
    // Taken from the application's clock in local time, so the day changes at local midnight.
    const QDate today = Clock::instance().nowLocal().date();
    if (m_workshop) {
        const QString locale = numberFormattingLocale(m_workshop->regional()->settings());
        // The numeric form is written in the locale's digits, as every other date of the
        // application; the worded form takes the locale's month names.
        text = isArabicNumberDateStyle(m_workshop->regional()->settings())
                   ? withLocaleDigits(QLocale::c().toString(today, QStringLiteral("yyyy/MM/dd")), locale)
                   : QLocale(locale).toString(today, QStringLiteral("MMM d, yyyy"));
    } else {
        text = QLocale::c().toString(today, QStringLiteral("MMM d, yyyy"));
    }
    // Most calls fall on the same day and in the same format, and then nobody is told.
    if (text == m_dateText)
        return;
    m_dateText = text;
    Q_EMIT dateTextChanged();
}

void DesktopShellLists::rebuildTexts()
{
    // Runs parallel to the labels below, in the order of ShellSection: position 4 is "chip" and
    // Spare Parts. The loop runs over the labels, so a new label needs its icon here too.
    static const char* const icons[] = {"home", "smartphone", "users", "bar-chart", "chip", "register"};
    const QStringList labels{
        m_layout->tr(QStringLiteral("الرئيسية"), QStringLiteral("Home")),
        m_layout->tr(QStringLiteral("الأجهزة"), QStringLiteral("Devices")),
        m_layout->tr(QStringLiteral("العملاء"), QStringLiteral("Customers")),
        m_layout->tr(QStringLiteral("التقارير"), QStringLiteral("Reports")),
        m_layout->tr(QStringLiteral("قطع الغيار"), QStringLiteral("Spare Parts")),
        m_layout->tr(QStringLiteral("الكاشير"), QStringLiteral("Cashier")),
    };
    QVariantList nav;
    for (int i = 0; i < labels.size(); ++i)
        nav.append(QVariantMap{{QStringLiteral("index"), i},
                               {QStringLiteral("label"), labels[i]},
                               {QStringLiteral("icon"), QString::fromLatin1(icons[i])}});
    QVariantList panes;
    for (const UtilityPane& p : utilityPanes())
        panes.append(QVariantMap{{QStringLiteral("value"), p.value},
                                 {QStringLiteral("title"), m_layout->tr(p.titleAr, p.titleEn)},
                                 {QStringLiteral("icon"), p.icon}});
    m_navItems = nav;
    m_panes = panes;
    Q_EMIT textsChanged();
}

// The door for reads of the action lists. During construction of the layout it returns them as
// they are, since the workshop may still be on its way and a build now would be thrown away.
const DesktopShellLists& DesktopShellLists::builtActions() const
{
    // Built once on a read before any rebuild; nothing has read them yet, so nobody is told.
    if (!m_actionsBuilt && !m_layout->isBeingBuilt())
        const_cast<DesktopShellLists*>(this)->buildActions();
    return *this;
}

void DesktopShellLists::rebuildActions()
{
    buildActions();
    Q_EMIT actionsChanged();
}

void DesktopShellLists::buildActions()
{
    // Set before the work, so that a read of the lists in the middle of a build does not start
    // another.
    m_actionsBuilt = true;
    ++m_actionBuilds;
    const auto translate = [this](const QString& ar, const QString& en) { return m_layout->tr(ar, en); };
    // Items are kept in two forms: these structs for lookups and running in C++, and the variant
    // lists below for QML. Both are made in the same pass and must stay in step.
    m_groups = desktopActionGroups(translate);
    m_homeItems = homeQuickActions(translate);
    QVariantList groups;
    for (const ActionGroup& g : m_groups) {
        QVariantList items;
        for (const QuickActionItem& item : g.items)
            items.append(toVariant(item));
        groups.append(QVariantMap{{QStringLiteral("key"), g.key},
                                  {QStringLiteral("title"), g.title},
                                  {QStringLiteral("items"), items}});
    }
    QVariantList home;
    for (const QuickActionItem& item : m_homeItems)
        home.append(toVariant(item));
    m_actionGroups = groups;
    m_homeQuickActionList = home;
    const ShellAlertCount& alerts = ShellRegistry::instance().alertCount();
    // Without a workshop the counter is not called at all, and the count is 0.
    m_lowStockItemCount = m_layout->workshop() && alerts.count ? int(alerts.count()) : 0;
}

void DesktopShellLayout::rebuildTexts()
{
    m_lists->rebuildTexts();
    Q_EMIT textsChanged();
}

void DesktopShellLayout::rebuildActions()
{
    m_lists->rebuildActions();
    // The pane's accent and subtitle come from its item.
    Q_EMIT m_pane->changed();
}

void DesktopShellLayout::rebuildMetrics()
{
    // The figures behind them walk every ticket and sale: a hidden panel leaves them for its
    // first read.
    if (!showsMetrics()) {
        // Only marked, with no signal; metrics() does the work when someone asks.
        m_metricsStale = true;
        return;
    }
    QVariantList list = computeMetrics();
    m_metricsStale = false;
    // An unchanged list is not announced, which spares the views from rebuilding their tiles.
    if (list == m_metrics)
        return;
    m_metrics = std::move(list);
    Q_EMIT metricsChanged();
}

QVariantList DesktopShellLayout::metrics() const
{
    // Catches up on a rebuild that was put off while the panel was hidden. It sends no signal, as
    // the reader gets the fresh list from this very call.
    if (m_metricsStale) {
        m_metrics = computeMetrics();
        m_metricsStale = false;
    }
    return m_metrics;
}

// Asks the registered provider for the metrics of the current section. Without a workshop or a
// provider the list is empty.
QVariantList DesktopShellLayout::computeMetrics() const
{
    QVariantList list;
    const ShellMetrics& metrics = ShellRegistry::instance().metrics();
    if (m_workshop && metrics.of) {
        for (const ShellMetric& m : metrics.of(m_index))
            list.append(QVariantMap{{QStringLiteral("label"), m.label},
                                    {QStringLiteral("value"), m.value},
                                    {QStringLiteral("icon"), m.icon},
                                    {QStringLiteral("color"), QColor::fromRgba(m.color)}});
    }
    return list;
}

DesktopShellFrame::DesktopShellFrame(QObject* parent) : QObject(parent) {}

// Keeps the width and the collapsed state, since rebuildSizes needs them later without a new
// layout. The frame is computed before the sizes because they read its compact, dense and short
// flags.
void DesktopShellFrame::layOut(double width, double height, bool sidebarCollapsed)
{
    m_width = width;
    m_sidebarCollapsed = sidebarCollapsed;
    m_frame = desktopShellFrame(width, height);
    Q_EMIT frameChanged();
    rebuildSizes();
}

void DesktopShellFrame::setSidebarCollapsed(bool collapsed)
{
    m_sidebarCollapsed = collapsed;
    rebuildSizes();
}

void DesktopShellFrame::rebuildSizes()
{
    // Made from the same width as the frame, so sizes and frame belong to one window size.
    const DesktopScaleProfile profile(m_width);
    m_sidebarSizes = ::sidebarSizes(profile, m_frame.sidebarExpandedWidth, m_frame.sidebarCompact, m_frame.dense,
                                  m_frame.isShort, m_sidebarCollapsed);
    m_deckSizes = ::commandDeckSizes(profile, m_frame.deckCompact);
    Q_EMIT sizesChanged();
}
