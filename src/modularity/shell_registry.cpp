#include "modularity/shell_registry.h"

#include "shell/app_ui/badges.h"

#include <QtCore/QUrl>

#include <algorithm>

namespace {

using Badges::countBadge;
using Badges::uncappedCountBadge;

QColor hex(const char* rgb)
{
    return QColor(QLatin1String(rgb));
}

ShellText text(const char16_t* ar, const char16_t* en)
{
    return {QString::fromUtf16(ar), QString::fromUtf16(en)};
}

BadgeRule word(const char16_t* ar, const char16_t* en)
{
    return ShellBadges::word(QString::fromUtf16(ar), QString::fromUtf16(en));
}

using ShellEntries::action;
using ShellEntries::pane;
using ShellEntries::place;

QString desktopPage(const char* file)
{
    return ShellEntries::shellPage(file);
}

// The shell's own entries, each with its place among the panes and in its group (ten apart
// from 40: the places before and between are the modules' own); the home list keeps that order
// except where a home place says otherwise.
std::vector<ShellEntry> builtInEntries()
{
    std::vector<ShellEntry> t;
    ShellEntry whatsapp = pane(70, "whatsapp", text(u"واتساب", u"WhatsApp"), "message-circle", "#16A34A", "communication",
                               place(text(u"ربط وإرسال إشعارات العملاء", u"Link and notify customers"), {}, 1000,
                                     text(u"ربط واتساب", u"Link WhatsApp")));
    whatsapp.inGroup->badge = [](const BadgeFigures& f, const ShellTranslate& tr) {
        return f.isWhatsappConnected ? tr(QStringLiteral("متصل"), QStringLiteral("On"))
                                     : tr(QStringLiteral("ربط"), QStringLiteral("Link"));
    };
    t.push_back(std::move(whatsapp));
    t.push_back(pane(110, "tracking", text(u"صفحة التتبع", u"Tracking Page"), "link", "#0891B2", "communication",
                     place(text(u"رابط متابعة حالة الجهاز", u"Customer repair tracking link"), word(u"جديد", u"New")),
                     std::nullopt, desktopPage("DesktopTrackingPane.qml")));
    ShellEntry tivrano = pane(120, "tivrano", text(u"تيفرانو", u"Tivrano"), "trending-up", "#0EA5E9", "communication",
                              place(text(u"أسعار البورصة في العراق", u"Iraq borsa prices"), word(u"مباشر", u"Live")),
                              place(text(u"أسعار البورصة في العراق", u"Iraq borsa prices"), word(u"مباشر", u"Live"), 6));
    tivrano.shown = [](const BadgeFigures& f) { return f.canShowTivranoSection; };
    t.push_back(std::move(tivrano));
    t.push_back(pane(180, "settings", text(u"الإعدادات", u"Settings"), "settings", "#3B82F6", "administration",
                     place(text(u"بيانات المحل والطباعة", u"Workshop details and printing")), std::nullopt,
                     desktopPage("DesktopSettingsPane.qml")));
    t.push_back(pane(190, "roadmap", text(u"خارطة الطريق", u"Roadmap"), "map", "#14B8A6", "administration",
                     place(text(u"التحديثات والميزات القادمة", u"Updates and upcoming features")), std::nullopt,
                     desktopPage("DesktopRoadmapPane.qml")));
    t.push_back(pane(200, "feedback", text(u"الشكاوى والاقتراحات", u"Feedback & Requests"), "message-square", "#059669",
                     "administration", place(text(u"شكاوى، مزايا، وتعديلات", u"Complaints, features, and changes"))));
    t.push_back(action(220, "newCustomer", ShellActions::kAddCustomer, text(u"عميل جديد", u"New Customer"), "users", "#0891B2",
                       "", std::nullopt, place(text(u"إضافة بيانات عميل", u"Add customer"), {}, 2)));
    return t;
}

} // namespace

ShellRegistry::ShellRegistry() : m_entries(builtInEntries()) {}

ShellRegistry& ShellRegistry::instance()
{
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
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&entry](const ShellEntry& e) { return e.key == entry.key; });
    if (it != m_entries.end())
        *it = std::move(entry);
    else
        m_entries.push_back(std::move(entry));
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const ShellEntry& a, const ShellEntry& b) { return a.order < b.order; });
}

void ShellRegistry::setSection(const QString& name, const QString& pageUrl)
{
    m_sections.insert(name, pageUrl);
}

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

void ShellRegistry::remove(const ShellKey& key)
{
    switch (key.slot) {
    case ShellSlot::Entry: {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&key](const ShellEntry& e) { return e.key == key.name; });
        if (it == m_entries.end())
            return;
        const std::vector<ShellEntry> builtIn = builtInEntries();
        const auto own =
            std::find_if(builtIn.begin(), builtIn.end(), [&key](const ShellEntry& e) { return e.key == key.name; });
        if (own != builtIn.end())
            *it = *own;
        else
            m_entries.erase(it);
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
    const qsizetype colon = actionWithArgument.indexOf(QLatin1Char(':'));
    const QString action = colon < 0 ? actionWithArgument : actionWithArgument.left(colon);
    const QString argument = colon < 0 ? QString() : actionWithArgument.mid(colon + 1);
    const auto it = m_handlers.constFind(action);
    if (it == m_handlers.constEnd() || !*it)
        return false;
    return (*it)(argument);
}

void ShellRegistry::setBadgeSource(const QString& name, BadgeSource source)
{
    removeBadgeSource(name);
    m_badgeSources.emplace_back(name, std::move(source));
}

void ShellRegistry::removeBadgeSource(const QString& name)
{
    std::erase_if(m_badgeSources, [&name](const auto& entry) { return entry.first == name; });
}

BadgeRule ShellBadges::capped(qint64 BadgeFigures::*figure)
{
    return [figure](const BadgeFigures& f, const ShellTranslate&) { return countBadge(f.*figure); };
}

BadgeRule ShellBadges::uncapped(qint64 BadgeFigures::*figure)
{
    return [figure](const BadgeFigures& f, const ShellTranslate&) { return uncappedCountBadge(f.*figure); };
}

BadgeRule ShellBadges::word(const QString& ar, const QString& en)
{
    return [ar, en](const BadgeFigures&, const ShellTranslate& tr) { return tr(ar, en); };
}

ShellEntryPlace ShellEntries::place(ShellText subtitle, BadgeRule badge, int order, ShellText title)
{
    return {std::move(title), std::move(subtitle), std::move(badge), order};
}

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

ShellEntry ShellEntries::action(int order, const char* key, const QString& action, ShellText title, const char* icon,
                                const char* accent, const char* group, std::optional<ShellEntryPlace> inGroup,
                                std::optional<ShellEntryPlace> atHome)
{
    ShellEntry e = pane(order, key, std::move(title), icon, accent, group, std::move(inGroup), std::move(atHome));
    e.isPane = false;
    e.action = action;
    return e;
}

QString ShellEntries::shellPage(const char* file)
{
    return QStringLiteral("qrc:/Korvanta/Desktop/") + QString::fromLatin1(file);
}

QString ShellActions::withArguments(const QString& action, const QStringList& arguments)
{
    QString joined = action;
    for (const QString& argument : arguments)
        joined += QLatin1Char(':') + QString::fromLatin1(QUrl::toPercentEncoding(argument));
    return joined;
}

QStringList ShellActions::arguments(const QString& argument)
{
    QStringList out;
    for (const QString& part : argument.split(QLatin1Char(':')))
        out << QUrl::fromPercentEncoding(part.toLatin1());
    return out;
}
