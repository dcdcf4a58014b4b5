#pragma once

#include "core/workshop_controller.h"
#include "shell/app_ui/desktop_scale_profile.h"
#include "shell/desktop_shell_sizes.h"
#include "shell/shell_entries.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>


// How the shell arranges itself in a window of this size.
struct ShellFrame
{
    bool usesSidebar = true;     // from 1220 wide, else the command deck
    bool deckCompact = false;    // the deck below 980
    double outerMargin = 0;      // left, right and bottom
    double topMargin = 0;
    double blockGap = 0;         // between the blocks of the main column
    double columnGap = 0;        // between the sidebar and the main column
    double contentRadius = 0;
    double sidebarExpandedWidth = 0;
    bool sidebarCompact = false; // below 1450
    bool headerCompact = false;  // below 1380 beside the sidebar; always under the deck
    bool metricsCompact = false; // under the deck
    bool dense = false;          // compact sidebar, or a window lower than 820
    bool isShort = false;        // a window lower than 700
    // The command deck takes at most this much of the window's height; the quick actions that
    // do not fit scroll inside it, under the brand and the section chips.
    double deckMaxHeight = 0;
};

// The share of the window's height the command deck may take.
inline constexpr double kDeckHeightShare = 0.26;
ShellFrame desktopShellFrame(double width, double height);

// Every size of the sidebar and of the command deck, by element, for the QML to place.
SidebarSizes sidebarSizes(const DesktopScaleProfile& profile, double expandedWidth, bool compact, bool dense,
                          bool isShort, bool collapsed);
CommandDeckSizes commandDeckSizes(const DesktopScaleProfile& profile, bool compact);

// The desktop shell's frame for the window's size: the margins and breakpoints, and the
// sidebar's and the command deck's sizes (which follow the sidebar's collapsed state too). The
// layout owns it and lays it out again when the window or the sidebar changes.
class DesktopShellFrame : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell layout's frame")
    Q_PROPERTY(double widthFactor READ widthFactor NOTIFY frameChanged)
    Q_PROPERTY(bool usesSidebar READ usesSidebar NOTIFY frameChanged)
    Q_PROPERTY(bool deckCompact READ deckCompact NOTIFY frameChanged)
    Q_PROPERTY(double outerMargin READ outerMargin NOTIFY frameChanged)
    Q_PROPERTY(double topMargin READ topMargin NOTIFY frameChanged)
    Q_PROPERTY(double blockGap READ blockGap NOTIFY frameChanged)
    Q_PROPERTY(double columnGap READ columnGap NOTIFY frameChanged)
    Q_PROPERTY(double contentRadius READ contentRadius NOTIFY frameChanged)
    Q_PROPERTY(double sidebarExpandedWidth READ sidebarExpandedWidth NOTIFY frameChanged)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY sizesChanged)
    Q_PROPERTY(bool sidebarCompact READ sidebarCompact NOTIFY frameChanged)
    Q_PROPERTY(bool headerCompact READ headerCompact NOTIFY frameChanged)
    Q_PROPERTY(bool metricsCompact READ metricsCompact NOTIFY frameChanged)
    Q_PROPERTY(bool dense READ dense NOTIFY frameChanged)
    Q_PROPERTY(bool isShort READ isShort NOTIFY frameChanged)
    Q_PROPERTY(double deckMaxHeight READ deckMaxHeight NOTIFY frameChanged)
    Q_PROPERTY(SidebarSizes sidebar READ sidebar NOTIFY sizesChanged)
    Q_PROPERTY(CommandDeckSizes deck READ deck NOTIFY sizesChanged)

public:
    explicit DesktopShellFrame(QObject* parent = nullptr);

    // A window of this size, with the sidebar collapsed or not.
    void layOut(double width, double height, bool sidebarCollapsed);
    // The sizes again for the sidebar collapsed or not, the frame as it stands.
    void setSidebarCollapsed(bool collapsed);

    double widthFactor() const { return DesktopScaleProfile::factorForWidth(m_width); }
    bool usesSidebar() const { return m_frame.usesSidebar; }
    bool deckCompact() const { return m_frame.deckCompact; }
    double outerMargin() const { return m_frame.outerMargin; }
    double topMargin() const { return m_frame.topMargin; }
    double blockGap() const { return m_frame.blockGap; }
    double columnGap() const { return m_frame.columnGap; }
    double contentRadius() const { return m_frame.contentRadius; }
    double sidebarExpandedWidth() const { return m_frame.sidebarExpandedWidth; }
    double sidebarWidth() const { return m_sidebarSizes.width; }
    bool sidebarCompact() const { return m_frame.sidebarCompact; }
    bool headerCompact() const { return m_frame.headerCompact; }
    bool metricsCompact() const { return m_frame.metricsCompact; }
    bool dense() const { return m_frame.dense; }
    bool isShort() const { return m_frame.isShort; }
    double deckMaxHeight() const { return m_frame.deckMaxHeight; }
    SidebarSizes sidebar() const { return m_sidebarSizes; }
    CommandDeckSizes deck() const { return m_deckSizes; }

Q_SIGNALS:
    void frameChanged();
    void sizesChanged();

private:
    void rebuildSizes();

    double m_width = 0;
    bool m_sidebarCollapsed = false;
    ShellFrame m_frame;
    SidebarSizes m_sidebarSizes;
    CommandDeckSizes m_deckSizes;
};

class DesktopShellLayout;

// The utility pane open in place of the content, with its header's title, icon, accent and
// subtitle and its page. The layout owns it; `open` replaces any open pane.
class DesktopShellPane : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell layout's pane")
    Q_PROPERTY(QString active READ active NOTIFY changed)
    Q_PROPERTY(QString effective READ effective NOTIFY changed)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString page READ page NOTIFY changed)

public:
    explicit DesktopShellPane(DesktopShellLayout* layout);

    // The pane asked for, shown or not.
    QString active() const { return m_active; }
    // The open pane as shown: a pane whose entry may not be shown (Tivrano outside Iraq) counts
    // as closed, and shows again if it may before anything else is chosen.
    QString effective() const;
    bool isOpen() const { return !effective().isEmpty(); }
    QString title() const;
    QString icon() const;
    // The accent and subtitle of the quick action that opens the pane (the device check has none).
    QColor accent() const;
    QString subtitle() const;
    // The QML file of the open pane's entry; blank when the entry has none yet.
    QString page() const;

    // Opens the pane in place of the content, replacing any open one; a pane only while its
    // entry may be shown (Tivrano while its section may); an unknown value changes nothing.
    Q_INVOKABLE void open(const QString& pane);
    void close() { setActive({}); }
    // After the entries' figures changed: an open pane whose entry stopped or started being
    // shown is shown again.
    void recheckShown();

    static bool mayShow(const QString& pane);

Q_SIGNALS:
    void changed();

private:
    const QuickActionItem* itemOfPane() const;
    void setActive(const QString& pane);

    DesktopShellLayout* m_layout;
    QString m_active;
    // Whether the open pane's entry was shown at the last change of the entries' figures.
    bool m_activeShown = false;
};

// What the sidebar and the command deck list: the six sections, the panes, the quick actions
// in their groups with their badges, and the home canvas's quick actions. The layout owns it
// and builds it again when the language or an entry's figures change; choosing an item opens
// its pane, else asks the layout's shell for its action.
class DesktopShellLists : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell layout's lists")
    Q_PROPERTY(QVariantList navItems READ navItems NOTIFY textsChanged)
    Q_PROPERTY(QVariantList panes READ panes NOTIFY textsChanged)
    Q_PROPERTY(QVariantList actionGroups READ actionGroups NOTIFY actionsChanged)
    Q_PROPERTY(QVariantList homeQuickActions READ homeQuickActionList NOTIFY actionsChanged)
    Q_PROPERTY(int lowStockItemCount READ lowStockItemCount NOTIFY actionsChanged)

public:
    explicit DesktopShellLists(DesktopShellLayout* layout);

    QVariantList navItems() const { return m_navItems; }
    QVariantList panes() const { return m_panes; }
    // The quick actions are built on their first read, or by rebuildActions(), whichever
    // comes first: the shell sets the workshop as it builds the layout, and a build before
    // that would count every badge only to count them again. While QML builds the layout, a
    // read finds them empty, and they are built (and announced) when the workshop is set or
    // the layout is complete.
    QVariantList actionGroups() const { return builtActions().m_actionGroups; }
    QVariantList homeQuickActionList() const { return builtActions().m_homeQuickActionList; }
    const std::vector<ActionGroup>& groups() const { return builtActions().m_groups; }
    const std::vector<QuickActionItem>& homeItems() const { return builtActions().m_homeItems; }
    int lowStockItemCount() const { return builtActions().m_lowStockItemCount; }

    // The quick action of the sidebar or deck named `key`: its pane, else its action.
    Q_INVOKABLE void openQuickAction(const QString& key);
    // The home canvas's quick action at `position` of its list.
    Q_INVOKABLE void openHomeQuickAction(int position);

    // The sections' and panes' labels in the workshop's language.
    void rebuildTexts();
    // The quick actions with their badges as the entries give them now.
    void rebuildActions();
    // How many times the quick actions and their badges were built: a start-up builds them
    // once, with the figures as the start-up load left them.
    int actionBuilds() const { return m_actionBuilds; }

Q_SIGNALS:
    void textsChanged();
    void actionsChanged();

private:
    void runItem(const QuickActionItem& item);
    // The lists with the quick actions built, as they would be after rebuildActions().
    const DesktopShellLists& builtActions() const;
    friend class DesktopShellLayout;
    void buildActions();

    DesktopShellLayout* m_layout;
    bool m_actionsBuilt = false;
    int m_actionBuilds = 0;
    QVariantList m_navItems;
    QVariantList m_panes;
    std::vector<ActionGroup> m_groups;
    std::vector<QuickActionItem> m_homeItems;
    QVariantList m_actionGroups;
    QVariantList m_homeQuickActionList;
    int m_lowStockItemCount = 0;
};

// The state behind the desktop shell view: the header's title, its figures and update chip,
// and, in its children, the navigation and quick-action `lists`, the open utility `pane` and
// the `frame`'s arithmetic for the window's size. `index` is the shell's selected section;
// choices go out as signals.
class DesktopShellLayout : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QStringList titles READ titles WRITE setTitles NOTIFY titlesChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowSizeChanged)
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY windowSizeChanged)

    Q_PROPERTY(QVariantList metrics READ metrics NOTIFY metricsChanged)
    Q_PROPERTY(QString updateStatusLabel READ updateStatusLabel NOTIFY updateStatusLabelChanged)
    // The release the updater found (its version and build), or null.
    Q_PROPERTY(QVariant updateInfo READ updateInfo NOTIFY updateStatusLabelChanged)
    Q_PROPERTY(bool isCheckingUpdate READ isCheckingUpdate NOTIFY updateStatusLabelChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY paneChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY paneChanged)
    Q_PROPERTY(bool isHome READ isHome NOTIFY indexChanged)
    Q_PROPERTY(bool showsHeaderActions READ showsHeaderActions NOTIFY paneChanged)
    Q_PROPERTY(bool showsMetrics READ showsMetrics NOTIFY paneChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateTextChanged)
    Q_PROPERTY(QString workshopDisplayName READ workshopDisplayName NOTIFY textsChanged)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed WRITE setSidebarCollapsed NOTIFY sidebarCollapsedChanged)

    // The frame's arithmetic for the window's size: margins, breakpoints, the sidebar's and
    // the deck's sizes.
    Q_PROPERTY(DesktopShellFrame* frame READ frame CONSTANT)
    // The open utility pane.
    Q_PROPERTY(DesktopShellPane* pane READ pane CONSTANT)
    // The sections, panes and quick actions the sidebar, the deck and the home canvas list.
    Q_PROPERTY(DesktopShellLists* lists READ lists CONSTANT)

public:
    explicit DesktopShellLayout(QObject* parent = nullptr);

    void classBegin() override { m_beingBuilt = true; }
    void componentComplete() override;
    // Whether QML is still setting the layout's properties.
    bool isBeingBuilt() const { return m_beingBuilt; }

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);
    int index() const { return m_index; }
    void setIndex(int index);
    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList& titles);
    double windowWidth() const { return m_width; }
    void setWindowWidth(double width);
    double windowHeight() const { return m_height; }
    void setWindowHeight(double height);

    // The section's four figures: {label, value, icon, color}, from the feature that registered
    // them (ShellRegistry::metrics). Worked out on the first read after a change while the
    // panel is hidden (the home and the devices list show none).
    QVariantList metrics() const;
    // The desktop update state in words, for the header's update chip: read from the object a
    // feature registered for the chip (ShellRegistry::updateChip); blank without one.
    QString updateStatusLabel() const;
    QVariant updateInfo() const;
    bool isCheckingUpdate() const;
    int selectedIndex() const { return m_pane->isOpen() ? -1 : m_index; }
    QString headerTitle() const;
    bool isHome() const { return m_index == 0; }
    bool showsHeaderActions() const { return !m_pane->isOpen() && m_index != 0; }
    bool showsMetrics() const { return !m_pane->isOpen() && m_index != 0 && m_index != 1; }
    QString dateText() const { return m_dateText; }
    QString workshopDisplayName() const;
    bool sidebarCollapsed() const { return m_sidebarCollapsed; }
    void setSidebarCollapsed(bool collapsed);

    DesktopShellFrame* frame() const { return m_frame; }
    DesktopShellPane* pane() const { return m_pane; }
    DesktopShellLists* lists() const { return m_lists; }

    // Closes any open pane, then asks the shell for the section (the same section again
    // still closes the pane).
    Q_INVOKABLE void selectIndex(int index);
    // Takes today's date again (the shell does when it is shown; nothing redraws at midnight).
    Q_INVOKABLE void refreshDate();

Q_SIGNALS:
    void workshopChanged();
    void indexChanged();
    void titlesChanged();
    void windowSizeChanged();
    void textsChanged();
    void paneChanged();
    void dateTextChanged();
    void metricsChanged();
    void updateStatusLabelChanged();
    void sidebarCollapsedChanged();
    // The shell writes the section; the layout only closed its pane.
    void sectionSelected(int index);
    // A quick action without a pane: a ShellAction's name.
    void actionRequested(const QString& action);

private:
    // The pane's title and the lists are worded in the workshop's language.
    friend class DesktopShellPane;
    friend class DesktopShellLists;
    QString tr(const QString& ar, const QString& en) const;
    void rebuildTexts();
    void rebuildActions();
    void rebuildMetrics();
    QVariantList computeMetrics() const;

    QPointer<WorkshopController> m_workshop;
    bool m_beingBuilt = false;
    int m_index = 0;
    QStringList m_titles;
    double m_width = 1366;
    double m_height = 860;
    DesktopShellFrame* m_frame = nullptr;
    DesktopShellPane* m_pane = nullptr;
    DesktopShellLists* m_lists = nullptr;
    bool m_sidebarCollapsed = false;
    QString m_dateText;
    QMetaObject::Connection m_metricsFollow;
    // The context of the connections to the entries' and the alerts chip's figures.
    std::unique_ptr<QObject> m_badgeFollow;
    mutable QVariantList m_metrics;
    mutable bool m_metricsStale = false;
};
