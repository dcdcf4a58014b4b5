/*
 * Holds what the feature modules give the shell in lookup tables shared by the whole process, and
 * builds the values that go into them. A module composes an entry from the ShellEntries and
 * ShellBadges helpers, hands it to add(), and registers pages and handlers by name. The shell then
 * reads the sorted entries and looks up the names. A lookup that finds nothing answers with an
 * empty string, null or false, so callers test the result. Nothing here locks, so callers must not
 * change the tables on one thread while another reads them.
 */
#include "modularity/shell_registry.h"

#include "modularity/badges.h"

#include <QtCore/QUrl>

#include <algorithm>

namespace {

using Badges::countBadge;
using Badges::uncappedCountBadge;

// Text that QColor cannot parse gives an invalid colour and no error.
QColor hex(const char* rgb)
{
    return QColor(QLatin1String(rgb));
}

// Both texts must end in a null character, because fromUtf16 gets no length and reads up to it.
ShellText text(const char16_t* ar, const char16_t* en)
{
    return {QString::fromUtf16(ar), QString::fromUtf16(en)};
}

} // namespace

ShellRegistry::ShellRegistry() = default;

ShellRegistry& ShellRegistry::instance()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static ShellRegistry registry;
    return registry;
}

const std::vector<ShellGroup>& ShellRegistry::groups() const
{
    static const std::vector<ShellGroup> g{
        {QStringLiteral("operations"), text(u"التشغيل", u"Operations")},
        {QStringLiteral("communication"), text(u"التواصل", u"Communication")},
        {QStringLiteral("growth"), text(u"النمو", u"Growth")},
        {QStringLiteral("administration"), text(u"الإدارة", u"Administration")},
    };
    return g;
}

void ShellRegistry::add(ShellEntry entry)
{
    // Keys stay unique: a second add with the same key overwrites the first entry, including any
    // field the new one leaves unset.
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&entry](const ShellEntry& e) { return e.key == entry.key; });
    if (it != m_entries.end())
        *it = std::move(entry);
    else
        m_entries.push_back(std::move(entry));
    // The sort must be stable so that equal orders keep their sequence. With orders 10, 20, 20, a
    // new entry of order 20 lands last, while a replacement that keeps its order stays where it
    // was.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const ShellEntry& a, const ShellEntry& b) { return a.order < b.order; });
}

void ShellRegistry::setSection(const QString& name, const QString& pageUrl)
{
    m_sections.insert(name, pageUrl);
}

// The page goes into m_sections as well, so sectionPage() answers for hosts too. Setting a host
// again changes its page but keeps its place in m_hosts, without listing it twice.
void ShellRegistry::setHost(const QString& name, const QString& pageUrl)
{
    setSection(name, pageUrl);
    if (!m_hosts.contains(name))
        m_hosts.append(name);
}

void ShellRegistry::setPage(const QString& action, const QString& pageUrl)
{
    m_pages.insert(action, pageUrl);
}

void ShellRegistry::setHandler(const QString& action, Handler handler)
{
    m_handlers.insert(action, std::move(handler));
}

// Removing a name that was not added does nothing. A section is also taken out of m_hosts, since
// setHost() writes to both.
void ShellRegistry::remove(const ShellKey& key)
{
    switch (key.slot) {
    case ShellSlot::Entry: {
        std::erase_if(m_entries, [&key](const ShellEntry& e) { return e.key == key.name; });
        return;
    }
    case ShellSlot::Section:
        m_sections.remove(key.name);
        m_hosts.removeAll(key.name);
        return;
    case ShellSlot::Page: m_pages.remove(key.name); return;
    case ShellSlot::Handler: m_handlers.remove(key.name); return;
    }
}

// For the three maps, an empty URL or a null handler counts as absent, just like a name that was
// not registered.
bool ShellRegistry::contains(const ShellKey& key) const
{
    switch (key.slot) {
    case ShellSlot::Entry: return find(key.name) != nullptr;
    case ShellSlot::Section: return !m_sections.value(key.name).isEmpty();
    case ShellSlot::Page: return !m_pages.value(key.name).isEmpty();
    case ShellSlot::Handler: return bool(m_handlers.value(key.name));
    }
    return false;
}

const ShellEntry* ShellRegistry::find(const QString& key) const
{
    // The pointer leads into m_entries, so it holds only until the next add() or remove(), which
    // can move the entries.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&key](const ShellEntry& e) { return e.key == key; });
    return it == m_entries.end() ? nullptr : &*it;
}

QString ShellRegistry::sectionPage(const QString& name) const
{
    return m_sections.value(name);
}

QString ShellRegistry::actionPage(const QString& action) const
{
    return m_pages.value(action);
}

// Searches the entries, not the pages given to setPage(). When several entries share an action,
// the first in sorted order decides, even if its page is empty.
QString ShellRegistry::pushedPage(const QString& action) const
{
    if (action.isEmpty())
        return {};
    for (const ShellEntry& e : m_entries) {
        if (!e.isPane && e.action == action)
            return e.page;
    }
    return {};
}

bool ShellRegistry::run(const QString& actionWithArgument) const
{
    // Only the first colon splits: "open:42:x" gives "open" and "42:x". Without a colon the index
    // is -1, and mid(0) would pass the whole action as its own argument, hence the separate case.
    const qsizetype colon = actionWithArgument.indexOf(QLatin1Char(':'));
    const QString action = colon < 0 ? actionWithArgument : actionWithArgument.left(colon);
    const QString argument = colon < 0 ? QString() : actionWithArgument.mid(colon + 1);
    const auto it = m_handlers.constFind(action);
    // A null handler is treated as missing, because calling an empty std::function throws.
    if (it == m_handlers.constEnd() || !*it)
        return false;
    return (*it)(argument);
}

// The count is read each time the rule runs, not when it is made, so the badge follows the current
// figure.
BadgeRule ShellBadges::capped(ShellCount count)
{
    return [count = std::move(count)](const ShellTranslate&) { return count ? countBadge(count()) : QString(); };
}

BadgeRule ShellBadges::uncapped(ShellCount count)
{
    return [count = std::move(count)](const ShellTranslate&) { return count ? uncappedCountBadge(count()) : QString(); };
}

// Keeps both wordings and lets the translator choose on each read, so the rule need not be rebuilt
// for another language.
BadgeRule ShellBadges::word(const QString& ar, const QString& en)
{
    return [ar, en](const ShellTranslate& tr) { return tr(ar, en); };
}

ShellEntryPlace ShellEntries::place(ShellText subtitle, BadgeRule badge, int order, ShellText title)
{
    return {std::move(title), std::move(subtitle), std::move(badge), order};
}

// The remaining fields, such as `shown`, `alerting` and `follow`, keep their defaults, and the
// caller sets them on the returned entry.
ShellEntry ShellEntries::pane(int order, const char* key, ShellText title, const char* icon, const char* accent,
                              const char* group, std::optional<ShellEntryPlace> inGroup,
                              std::optional<ShellEntryPlace> atHome, QString page)
{
    ShellEntry e;
    e.key = QString::fromLatin1(key);
    e.order = order;
    e.title = std::move(title);
    e.icon = QString::fromLatin1(icon);
    e.accent = hex(accent);
    e.page = std::move(page);
    e.group = QString::fromLatin1(group);
    e.inGroup = std::move(inGroup);
    e.atHome = std::move(atHome);
    return e;
}

ShellEntry ShellEntries::action(int order, const char* key, ShellAction::Action action, ShellText title, const char* icon,
                                const char* accent, const char* group, std::optional<ShellEntryPlace> inGroup,
                                std::optional<ShellEntryPlace> atHome)
{
    // No page is passed, so pushedPage() finds an empty one for this action until the caller fills
    // in `page`.
    ShellEntry e = pane(order, key, std::move(title), icon, accent, group, std::move(inGroup), std::move(atHome));
    e.isPane = false;
    e.action = ShellAction::name(action);
    return e;
}

QString ShellEntries::shellPage(const char* file)
{
    return QStringLiteral("qrc:/Korvanta/Desktop/") + QString::fromLatin1(file);
}
