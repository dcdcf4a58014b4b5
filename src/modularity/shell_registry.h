#pragma once

#include "modularity/shell_action.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct HomeTickets;
struct HomeStock;

using ShellTranslate = std::function<QString(const QString& ar, const QString& en)>;

// Connects the signals after which a feature's figures are read again to `changed`, with
// `receiver` as the connections' context.
using ShellFollow = std::function<void(QObject* receiver, const std::function<void()>& changed)>;
// One of a feature's figures, read from its own object; null where the feature gives none.
using ShellCount = std::function<qint64()>;

struct ShellText
{
    QString ar;
    QString en;
};

// A badge's text, read from its feature's own object; blank shows none.
using BadgeRule = std::function<QString(const ShellTranslate&)>;

// The badge rules the entries share: a count up to "99+", a count however large (none for a
// null count), a fixed word.
namespace ShellBadges {
BadgeRule capped(ShellCount count);
BadgeRule uncapped(ShellCount count);
BadgeRule word(const QString& ar, const QString& en);
} // namespace ShellBadges

// How an entry shows as a quick action in one list: its title there (the entry's own when
// blank), its subtitle, its badge (none when the rule is null) and, on the home canvas, its
// place in the fixed order (lower first; equal places keep the table's order).
struct ShellEntryPlace
{
    ShellText title;
    ShellText subtitle;
    BadgeRule badge;
    int order = 1000;
};

// One entry of the desktop shell: a utility pane, a quick action, or both. Every list the shell
// shows (the panes, the four action groups of the sidebar and the command deck, the home quick
// actions) is a view of the one table of entries, so a feature adds itself in one place.
struct ShellEntry
{
    QString key;
    // Its place among the panes and in its group (lower first; equal places keep the order
    // they were added in), so the order the modules are composed in does not move it.
    int order = 1000;
    ShellText title;        // the header's title while the pane is open
    QString icon;
    QColor accent;
    // An entry that opens a pane (its key) shows `page` there; without a page the content area
    // says the section is not built yet. An entry without a pane runs `action` instead: the
    // shell pushes its `page` as a page of its own, or says the feature is not there yet.
    bool isPane = true;
    QString page;           // URL of the QML file the content area loads
    QString action;         // a ShellAction's name, for an entry without a pane
    QString group;          // the action group it shows in; blank: none
    std::optional<ShellEntryPlace> inGroup;
    std::optional<ShellEntryPlace> atHome;
    // Shown only while this holds (null: always); a pane that is not shown cannot be opened.
    std::function<bool()> shown;
    // The look while the entry alerts (Stock Alerts while anything is low).
    std::function<bool()> alerting;
    QString alertIcon;
    QColor alertAccent;
    // The signals after which its badges, `shown` and `alerting` are read again (null: never).
    ShellFollow follow;
};

// The parts the feature modules make their entries of: a place in a list, a pane, an entry
// that runs an action instead of opening a pane, and the URL of one of the shell's own pages.
namespace ShellEntries {
ShellEntryPlace place(ShellText subtitle, BadgeRule badge = {}, int order = 1000, ShellText title = {});
ShellEntry pane(int order, const char* key, ShellText title, const char* icon, const char* accent, const char* group,
                std::optional<ShellEntryPlace> inGroup, std::optional<ShellEntryPlace> atHome = std::nullopt,
                QString page = {});
ShellEntry action(int order, const char* key, ShellAction::Action action, ShellText title, const char* icon,
                  const char* accent, const char* group, std::optional<ShellEntryPlace> inGroup,
                  std::optional<ShellEntryPlace> atHome);
QString shellPage(const char* file);
} // namespace ShellEntries

struct ShellGroup
{
    QString key;
    ShellText title;
};

// The object behind the header's update chip, given by the feature that looks for new
// versions: the shell reads the three properties by name and reads them again on their notify
// signals. Without one the chip shows nothing.
struct ShellUpdateChip
{
    QPointer<QObject> source;
    QByteArray labelProperty;     // the state in words
    QByteArray infoProperty;      // the release found ({version, build}), or null
    QByteArray checkingProperty;  // true while a check runs
};

// The count on the header's alerts chip, given by the feature that keeps the stock; without it
// the chip counts nothing.
struct ShellAlertCount
{
    ShellCount count;
    ShellFollow follow;
};

// One figure of the strip over a section: its label, value, icon and colour.
struct ShellMetric
{
    QString label;
    QString value;
    QString icon;
    QRgb color = 0;
};

// The figures over the sections, given by the feature that keeps them. Without them the strip
// is empty.
struct ShellMetrics
{
    // The figures over section `index` (0 Home ... 5 Cashier), in the interface's language.
    std::function<std::vector<ShellMetric>(int index)> of;
    // Calls `changed` (with `receiver` as its context) whenever the figures change.
    std::function<QMetaObject::Connection(QObject* receiver, std::function<void()> changed)> follow;
};

// What a registry entry gives the shell: the key's kind says which.
enum class ShellSlot {
    Entry,    // a pane or quick action of the shell's lists (a ShellEntry, by its key)
    Section,  // the page a main section, a slot or a host of the shell loads ("devicesSection")
    Page,     // the page an action pushes: a form ("addDevice") or a record ("openDevice:42")
    Handler,  // what an action that opens no page runs ("copyTrackingLink:42")
};

struct ShellKey
{
    ShellSlot slot = ShellSlot::Entry;
    QString name;

    static ShellKey entry(const QString& key) { return {ShellSlot::Entry, key}; }
    static ShellKey section(const QString& name) { return {ShellSlot::Section, name}; }
    // By the action's name, as the registry keeps it.
    static ShellKey page(const QString& action) { return {ShellSlot::Page, action}; }
    static ShellKey handler(const QString& action) { return {ShellSlot::Handler, action}; }
    static ShellKey page(ShellAction::Action action) { return page(ShellAction::name(action)); }
    static ShellKey handler(ShellAction::Action action) { return handler(ShellAction::name(action)); }
    friend bool operator==(const ShellKey&, const ShellKey&) = default;
};

// The one table every shell view reads: what the feature modules add (panes and quick actions,
// the pages of sections and actions, action handlers); the shell holds no entry of its own.
// Add before the shell's views are built. An action with neither a page nor a handler says it
// is not available in this version yet.
class ShellRegistry
{
public:
    // Runs an action that opens no page; `argument` is what follows the first ":" of the action
    // ("copyTrackingLink:42" gives 42). False when the handler did not take it.
    using Handler = std::function<bool(const QString& argument)>;

    static ShellRegistry& instance();

    // Adds an entry, or replaces the entry of the same key in its place.
    void add(ShellEntry entry);
    void setSection(const QString& name, const QString& pageUrl);
    // A section page the main shell builds once over itself, after its first frame: the sheets
    // and dialogs a feature opens over any section, the opener that pushes its page.
    void setHost(const QString& name, const QString& pageUrl);
    void setPage(const QString& action, const QString& pageUrl);
    void setHandler(const QString& action, Handler handler);
    // Takes what was added under the key out again.
    void remove(const ShellKey& key);
    bool contains(const ShellKey& key) const;

    const std::vector<ShellEntry>& entries() const { return m_entries; }
    const std::vector<ShellGroup>& groups() const;
    const ShellEntry* find(const QString& key) const;
    // The page a section or host loads (empty while no feature gave it one).
    QString sectionPage(const QString& name) const;
    // Every section or host page a feature gave, by its name.
    const QHash<QString, QString>& sectionPages() const { return m_sections; }
    // The names of the hosts, in the order they were added.
    const QStringList& hosts() const { return m_hosts; }
    // The form or record page an action opens ("addDevice" -> the device form).
    QString actionPage(const QString& action) const;
    // The page an entry without a pane pushes for its action.
    QString pushedPage(const QString& action) const;
    // False when no handler is registered for the action.
    bool run(const QString& actionWithArgument) const;

    void setUpdateChip(ShellUpdateChip chip) { m_updateChip = std::move(chip); }
    const ShellUpdateChip& updateChip() const { return m_updateChip; }
    void setAlertCount(ShellAlertCount alerts) { m_alertCount = std::move(alerts); }
    const ShellAlertCount& alertCount() const { return m_alertCount; }
    void setMetrics(ShellMetrics metrics) { m_metrics = std::move(metrics); }
    const ShellMetrics& metrics() const { return m_metrics; }
    // The home canvas's parts (modularity/home_figures.h); null where no feature gave one.
    void setHomeTickets(std::shared_ptr<const HomeTickets> tickets) { m_homeTickets = std::move(tickets); }
    const HomeTickets* homeTickets() const { return m_homeTickets.get(); }
    void setHomeStock(std::shared_ptr<const HomeStock> stock) { m_homeStock = std::move(stock); }
    const HomeStock* homeStock() const { return m_homeStock.get(); }

private:
    ShellRegistry();

    std::vector<ShellEntry> m_entries;
    QHash<QString, QString> m_sections;
    QStringList m_hosts;
    QHash<QString, QString> m_pages;
    QHash<QString, Handler> m_handlers;
    ShellUpdateChip m_updateChip;
    ShellMetrics m_metrics;
    ShellAlertCount m_alertCount;
    std::shared_ptr<const HomeTickets> m_homeTickets;
    std::shared_ptr<const HomeStock> m_homeStock;
};
