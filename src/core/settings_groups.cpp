/*
 * Asks the global language tests about the current app language, and disconnects a receiver by
 * walking the groups as QObject children.
 */
#include "core/settings_groups.h"

#include "core/translation.h"

bool RegionalSettingsGroup::isArabicLanguage() const
{
    return ::isArabicLanguage(m_appLanguage);
}

bool RegionalSettingsGroup::isKurdishLanguage() const
{
    return ::isKurdishLanguage(m_appLanguage);
}

void SettingsGroups::disconnectReceiver(const QObject* receiver) const
{
    for (const QObject* group : children())
        QObject::disconnect(group, nullptr, receiver, nullptr);
}
