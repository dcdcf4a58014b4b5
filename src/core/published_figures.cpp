/*
 * Keeps one getter per name and runs it at each request, so figures are never cached and whatever
 * a getter captures must outlive its entry.
 */
#include "core/published_figures.h"

#include <QtCore/QDebug>

#include <exception>

void PublishedFigures::publish(const QString& name, Getter getter)
{
    // An empty getter removes the entry, so value() never finds one it cannot call.
    if (getter)
        m_getters[name] = std::move(getter);
    else
        m_getters.erase(name);
}

void PublishedFigures::withdraw(const QString& name)
{
    m_getters.erase(name);
}

std::optional<double> PublishedFigures::value(const QString& name) const
{
    const auto it = m_getters.find(name);
    if (it == m_getters.end())
        return std::nullopt;
    try {
        return it->second();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Figure" << name << "could not be computed:" << e.what();
        return std::nullopt;
    }
}

QStringList PublishedFigures::names() const
{
    QStringList names;
    for (const auto& [name, getter] : m_getters)
        names.append(name);
    return names;
}
