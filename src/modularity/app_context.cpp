/*
 * Registers what the modules contribute in the controller and the process-wide registries, and
 * takes it out again when the context ends. Each add call either records a key, which the
 * destructor removes, or queues an undo through atEnd. Keys are recorded once even when a
 * contribution is replaced, so each is removed once. The workshop is held by reference and the
 * undos call into it, so it must outlive the context.
 */
#include "modularity/app_context.h"

#include "core/workshop_controller.h"
#include "modularity/home_figures.h"

#include <algorithm>

AppContext::AppContext(WorkshopController& workshop, AppPlatform platform)
    : m_workshop(workshop), m_platform(std::move(platform))
{
}

AppContext::~AppContext()
{
    // QML lets go of the objects first, then the shell forgets what it would reach, then the
    // objects go, last made first.
    for (auto it = m_singletons.rbegin(); it != m_singletons.rend(); ++it)
        it->clear();
    ShellRegistry& registry = ShellRegistry::instance();
    for (auto it = m_shellKeys.rbegin(); it != m_shellKeys.rend(); ++it)
        registry.remove(*it);
    for (const QString& key : m_settingsKeys)
        SettingsSections::remove(key);
    // Undos run last added first, while the members and the owned objects still exist, so they may
    // use both.
    for (auto it = m_atEnd.rbegin(); it != m_atEnd.rend(); ++it)
        (*it)();
    // Popped one by one because a vector does not promise to destroy its elements last first.
    while (!m_subscriptions.empty())
        m_subscriptions.pop_back();
    // An object may hold references to ones made before it, so the newest has to go first.
    while (!m_objects.empty())
        m_objects.pop_back();
}

void AppContext::addSettingCodec(QByteArray key, FeatureSettingCodec codec)
{
    // The key is copied, not moved, because the check and the undo below still need it.
    m_workshop.settingCodecs().install(key, std::move(codec));
    if (!m_settingCodecKeys.contains(key)) {
        m_settingCodecKeys.append(key);
        atEnd([this, key] { m_workshop.settingCodecs().remove(key); });
    }
}

void AppContext::addSoraniDictionary(std::span<const SoraniEntry> entries)
{
    ::addSoraniDictionary(entries);
    // The span does not own its entries: their storage must last until this undo has run.
    atEnd([entries] { ::removeSoraniDictionary(entries); });
}

void AppContext::publishFigure(const QString& name, std::function<double()> getter)
{
    m_workshop.publishedFigures().publish(name, std::move(getter));
    if (!m_figureNames.contains(name)) {
        m_figureNames.append(name);
        atEnd([this, name] { m_workshop.publishedFigures().withdraw(name); });
    }
}

void AppContext::remember(ShellKey key)
{
    // A repeated key keeps its first place, which also fixes when the destructor removes it.
    if (std::find(m_shellKeys.begin(), m_shellKeys.end(), key) == m_shellKeys.end())
        m_shellKeys.push_back(std::move(key));
}

void AppContext::addShellEntry(ShellEntry entry)
{
    // The key is read before the entry is moved from on the next line.
    remember(ShellKey::entry(entry.key));
    ShellRegistry::instance().add(std::move(entry));
}

void AppContext::addShellSection(const QString& name, const QString& pageUrl)
{
    remember(ShellKey::section(name));
    ShellRegistry::instance().setSection(name, pageUrl);
}

void AppContext::addShellHost(const QString& name, const QString& pageUrl)
{
    // Hosts share the section keys, so a host and a section of one name are remembered as one.
    remember(ShellKey::section(name));
    ShellRegistry::instance().setHost(name, pageUrl);
}

void AppContext::addShellPage(ShellAction::Action action, const QString& pageUrl)
{
    remember(ShellKey::page(action));
    ShellRegistry::instance().setPage(ShellAction::name(action), pageUrl);
}

void AppContext::addShellHandler(ShellAction::Action action, ShellRegistry::Handler handler)
{
    remember(ShellKey::handler(action));
    ShellRegistry::instance().setHandler(ShellAction::name(action), std::move(handler));
}

void AppContext::setShellUpdateChip(ShellUpdateChip chip)
{
    ShellRegistry::instance().setUpdateChip(std::move(chip));
    // There is one chip, not a keyed entry, so the undo puts back an empty one. Setting it twice
    // queues two undos, and the second changes nothing more.
    atEnd([] { ShellRegistry::instance().setUpdateChip({}); });
}

void AppContext::setShellAlertCount(ShellAlertCount alerts)
{
    ShellRegistry::instance().setAlertCount(std::move(alerts));
    atEnd([] { ShellRegistry::instance().setAlertCount({}); });
}

void AppContext::setHomeTickets(HomeTickets tickets)
{
    ShellRegistry::instance().setHomeTickets(std::make_shared<const HomeTickets>(std::move(tickets)));
    atEnd([] { ShellRegistry::instance().setHomeTickets(nullptr); });
}

void AppContext::setHomeStock(HomeStock stock)
{
    ShellRegistry::instance().setHomeStock(std::make_shared<const HomeStock>(std::move(stock)));
    atEnd([] { ShellRegistry::instance().setHomeStock(nullptr); });
}

void AppContext::setShellMetrics(ShellMetrics metrics)
{
    ShellRegistry::instance().setMetrics(std::move(metrics));
    atEnd([] { ShellRegistry::instance().setMetrics({}); });
}

void AppContext::addSettingsSection(SettingsSection section)
{
    // The key has to be taken before the section is moved into the registry.
    if (!m_settingsKeys.contains(section.key))
        m_settingsKeys.append(section.key);
    SettingsSections::add(std::move(section));
}

QStringList AppContext::qmlSingletons() const
{
    QStringList names;
    for (const Singleton& s : m_singletons)
        names.append(s.name);
    return names;
}
