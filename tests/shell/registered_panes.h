#pragma once

#include "modularity/shell_registry.h"

#include <QtCore/QStringList>

#include <vector>

// Entries a feature's module gives the shell, registered for a test's length without composing
// the module (its pages and objects stay out: a pane shows its placeholder).
class RegisteredPanes
{
public:
    explicit RegisteredPanes(std::vector<ShellEntry> entries)
    {
        for (ShellEntry& entry : entries) {
            m_keys << entry.key;
            ShellRegistry::instance().add(std::move(entry));
        }
    }
    ~RegisteredPanes()
    {
        for (const QString& key : m_keys)
            ShellRegistry::instance().remove(ShellKey::entry(key));
    }
    RegisteredPanes(const RegisteredPanes&) = delete;
    RegisteredPanes& operator=(const RegisteredPanes&) = delete;

private:
    QStringList m_keys;
};
