#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <optional>

// Figures over the loaded lists that a feature above the shell owns (the profits, the debts),
// published by that feature's module under a name the shell reads after every reload (the
// home screen, the badges). Core names none of them. A figure nobody published, or whose
// getter fails, is none: the shell then shows a dash rather than a made-up zero.
class PublishedFigures
{
public:
    using Getter = std::function<double()>;

    // Publishes the getter under `name`, or replaces the one there.
    void publish(const QString& name, Getter getter);
    void withdraw(const QString& name);
    // The figure now; none when unpublished or when its getter throws (logged).
    std::optional<double> value(const QString& name) const;
    // The names published, in order.
    QStringList names() const;

private:
    std::map<QString, Getter> m_getters;
};
